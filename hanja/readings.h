#ifndef HANJA_READINGS_H
#define HANJA_READINGS_H

#include <cstdint>

// The Korean readings of the 4888 KS X 1001 Hanja, CAA1 to FDFE. Taken in code order, the Hanja
// fall into runs that share one reading, and the runs follow the code order of their syllables,
// so a run is stated by its syllable and its length alone.
//
// One line per lead byte of the syllables that have Hanja. First the lead byte, then three figures
// that only check the line: the Hanja code at which its first run starts, how many of its
// syllables have Hanja and how many Hanja they hold between them. Then, for each such syllable in
// code order, its trail byte, the syllable itself and the length of its run. The syllable is there
// for the reader and is checked against the code.
struct reading_line {
    unsigned char lead;
    std::uint16_t first_hanja;
    int syllables;
    int hanja;
    const char *runs;
};

// clang-format off
inline constexpr reading_line reading_lines[] = {
    {0xB0, 0xCAA1, 33, 409,
     "A1 가 29, A2 각 11, A3 간 24, A5 갈 10, A8 감 20, A9 갑 6, AD 강 24, B3 개 20, "
     "B4 객 2, BB 갱 4, BD 갹 1, C5 거 17, C7 건 12, C9 걸 4, CB 검 7, CC 겁 3, "
     "D4 게 3, DD 격 7, DF 견 11, E1 결 6, E2 겸 6, E6 경 45, E8 계 24, ED 고 39, "
     "EE 곡 7, EF 곤 10, F1 골 3, F8 공 16, F9 곶 1, FA 과 12, FB 곽 4, FC 관 17, "
     "FD 괄 4"},
    {0xB1, 0xCEC2, 27, 298,
     "A4 광 13, A5 괘 3, AB 괴 9, B2 굉 4, B3 교 25, B8 구 54, B9 국 6, BA 군 6, "
     "BC 굴 4, C3 궁 6, C7 권 10, C8 궐 5, CB 궤 6, CD 귀 6, D4 규 15, D5 균 7, "
     "D6 귤 1, D8 극 7, D9 근 15, DB 글 1, DD 금 14, DE 급 7, E0 긍 4, E2 기 64, "
     "E4 긴 1, E6 길 4, E8 김 1"},
    // B2: no syllable with Hanja.
    {0xB3, 0xD1D2, 19, 111,
     "A3 끽 1, AA 나 15, AB 낙 8, AD 난 9, AF 날 2, B2 남 9, B3 납 5, B6 낭 7, "
     "BB 내 6, C3 냉 1, E0 녀 1, E2 년 3, E4 념 4, E7 녕 2, EB 노 18, EC 녹 6, "
     "ED 논 1, F3 농 7, FA 뇌 6"},
    {0xB4, 0xD2E3, 19, 105,
     "A2 뇨 1, A9 누 8, AB 눈 1, AD 눌 1, BA 뉴 2, C1 늑 2, C6 늠 1, C9 능 6, CF 니 2, "
     "D0 닉 2, D9 다 2, DC 단 20, DE 달 5, E3 담 17, E4 답 5, E7 당 11, EB 대 16, "
     "EC 댁 1, F6 덕 2"},
    {0xB5, 0xD3EE, 9, 106,
     "B5 도 40, B6 독 10, B7 돈 10, B9 돌 2, BF 동 17, CE 두 11, D0 둔 6, E6 득 1, "
     "EE 등 9"},
    {0xB6, 0xD4FA, 7, 50,
     "F3 라 9, F4 락 9, F5 란 9, F6 랄 2, F7 람 10, F8 랍 3, FB 랑 8"},
    {0xB7, 0xD5CE, 24, 186,
     "A1 래 4, A9 랭 1, AB 략 2, AE 량 13, C1 려 18, C2 력 7, C3 련 12, C4 렬 6, "
     "C5 렴 5, C6 렵 1, C9 령 18, CA 례 5, CE 로 18, CF 록 7, D0 론 1, D5 롱 7, "
     "DA 뢰 8, E1 료 12, E6 룡 1, E7 루 13, F9 류 14, FA 륙 3, FB 륜 6, FC 률 4"},
    {0xB8, 0xD7CC, 25, 198,
     "A2 륭 1, A4 륵 2, A7 름 1, AA 릉 6, AE 리 26, B0 린 9, B2 림 5, B3 립 4, "
     "B6 마 8, B7 막 6, B8 만 19, BB 말 7, C1 망 12, C5 매 14, C6 맥 5, CD 맹 6, "
     "E8 멱 2, E9 면 11, EA 멸 2, ED 명 15, EF 몌 1, F0 모 24, F1 목 7, F4 몰 2, "
     "F9 몽 3"},
    {0xB9, 0xD9D6, 18, 222,
     "A6 묘 12, AB 무 22, AC 묵 2, AE 문 12, B0 물 3, CC 미 19, CE 민 13, D0 밀 3, "
     "DA 박 19, DD 반 25, DF 발 11, E6 방 28, E8 배 20, E9 백 8, F8 번 10, FA 벌 4, "
     "FC 범 9, FD 법 2"},
    {0xBA, 0xDBF8, 17, 225,
     "AE 벽 11, AF 변 7, B0 별 4, B4 병 17, B8 보 16, B9 복 17, BB 본 1, BC 볼 1, "
     "C0 봉 16, CE 부 43, CF 북 1, D0 분 19, D2 불 5, D8 붕 6, F1 비 43, F3 빈 14, "
     "F9 빙 4"},
    {0xBB, 0xDEBF, 10, 137,
     "E7 사 60, E8 삭 4, EA 산 12, EC 살 5, EF 삼 8, F0 삽 4, F3 상 31, F5 새 3, "
     "F6 색 5, FD 생 5"},
    {0xBC, 0xDFEA, 20, 304,
     "AD 서 30, AE 석 15, B1 선 32, B3 설 13, B6 섬 8, B7 섭 4, BA 성 18, BC 세 9, "
     "D2 소 37, D3 속 9, D5 손 6, D6 솔 1, DB 송 8, E2 쇄 5, E8 쇠 2, F6 수 61, "
     "F7 숙 12, F8 순 27, FA 술 4, FE 숭 3"},
    {0xBD, 0xE3A2, 10, 103,
     "BD 슬 3, C0 습 5, C2 승 10, C3 시 28, C4 식 15, C5 신 24, C7 실 4, C9 심 10, "
     "CA 십 3, D6 쌍 1"},
    {0xBE, 0xE4AB, 20, 170,
     "BE 씨 1, C6 아 18, C7 악 14, C8 안 10, CB 알 4, CF 암 8, D0 압 4, D3 앙 7, "
     "D6 애 11, D7 액 7, DE 앵 4, DF 야 11, E0 약 9, E7 양 31, EE 어 10, EF 억 5, "
     "F0 언 6, F3 얼 2, F6 엄 6, F7 업 2"},
    {0xBF, 0xE5F7, 30, 423,
     "A3 엔 1, A9 여 24, AA 역 13, AC 연 43, AD 열 10, B0 염 15, B1 엽 4, B5 영 40, "
     "B9 예 24, C0 오 30, C1 옥 5, C2 온 6, C3 올 1, CB 옹 9, CD 와 8, CF 완 18, "
     "D0 왈 1, D5 왕 5, D6 왜 4, DC 외 5, E4 요 38, E5 욕 6, EB 용 24, EC 우 32, "
     "ED 욱 9, EE 운 13, EF 울 3, F5 웅 2, F8 원 27, F9 월 3"},
    {0xC0, 0xEAC8, 31, 461,
     "A7 위 25, AF 유 56, B0 육 7, B1 윤 13, B2 율 5, B6 융 5, BA 은 7, BB 을 1, "
     "BD 음 6, BE 읍 3, C0 응 4, C7 의 19, CC 이 38, CD 익 8, CE 인 24, CF 일 9, "
     "D3 임 11, D4 입 5, D7 잉 4, DA 자 26, DB 작 13, DC 잔 5, E1 잠 6, E2 잡 1, "
     "E5 장 37, E7 재 17, EF 쟁 4, FA 저 28, FB 적 25, FC 전 41, FD 절 8"},
    {0xC1, 0xEFBF, 26, 348,
     "A1 점 9, A2 접 3, A4 정 55, A6 제 23, B6 조 46, B7 족 4, B8 존 2, B9 졸 3, "
     "BE 종 17, C2 좌 5, CB 죄 1, D6 주 40, D7 죽 2, D8 준 19, D9 줄 1, DF 중 4, "
     "EF 즉 1, F1 즐 1, F3 즙 3, F5 증 11, F6 지 34, F7 직 5, F8 진 35, FA 질 15, "
     "FC 짐 2, FD 집 7"},
    {0xC2, 0xF3A3, 6, 55,
     "A1 징 3, F7 차 15, F8 착 7, F9 찬 15, FB 찰 5, FC 참 10"},
    // F6A1 (贅) reads 췌, its only Korean reading, and follows the other three 췌 in code
    // order: so 췌 has 4 Hanja and 취 the 14 from F6A2.
    {0xC3, 0xF3DA, 26, 246,
     "A2 창 22, A4 채 12, A5 책 4, B3 처 4, B4 척 15, B5 천 19, B6 철 10, B7 첨 10, "
     "B8 첩 10, BB 청 8, BC 체 10, CA 초 27, CB 촉 6, CC 촌 4, D1 총 10, D4 촬 1, "
     "D6 최 3, DF 추 23, E0 축 12, E1 춘 3, E2 출 3, E6 충 6, E9 췌 4, EB 취 14, "
     "F8 측 5, FE 층 1"},
    {0xC4, 0xF6B6, 8, 44,
     "A1 치 24, A2 칙 3, A3 친 1, A5 칠 3, A7 침 9, A8 칩 1, AA 칭 2, E8 쾌 1"},
    {0xC5, 0xF6E2, 15, 96,
     "B8 타 14, B9 탁 16, BA 탄 10, BB 탈 2, BD 탐 4, BE 탑 3, C1 탕 5, C2 태 14, "
     "C3 택 3, CA 탱 1, CD 터 1, E4 토 4, EB 통 7, F0 퇴 6, F5 투 6"},
    {0xC6, 0xF7E4, 14, 107,
     "AF 특 2, B4 틈 1, C4 파 16, C7 판 9, C8 팔 3, D0 패 11, D8 팽 4, DA 퍅 1, "
     "ED 편 10, EF 폄 1, F2 평 5, F3 폐 10, F7 포 28, F8 폭 6"},
    {0xC7, 0xF8F1, 28, 227,
     "A5 표 14, B0 품 2, B3 풍 5, C7 피 7, CA 필 10, CC 핍 2, CF 하 14, D0 학 5, "
     "D1 한 14, D2 할 2, D4 함 12, D5 합 7, D7 항 17, D8 해 18, D9 핵 2, E0 행 5, "
     "E2 향 9, E3 허 4, E5 헌 4, E6 헐 1, E8 험 2, F5 혁 4, F6 현 21, F7 혈 4, "
     "F8 혐 1, F9 협 12, FC 형 20, FD 혜 9"},
    {0xC8, 0xFBBA, 31, 257,
     "A3 호 41, A4 혹 3, A5 혼 6, A6 홀 3, AB 홍 10, AD 화 14, AE 확 6, AF 환 17, "
     "B0 활 5, B2 황 24, B8 회 20, B9 획 2, BE 횡 3, BF 효 13, C4 후 13, C6 훈 10, "
     "CB 훙 1, CD 훤 4, D1 훼 3, D6 휘 8, DE 휴 5, E1 휼 3, E4 흉 5, E6 흑 1, E7 흔 4, "
     "EA 흘 4, EC 흠 3, ED 흡 4, EF 흥 1, F1 희 20, FA 힐 1"},
};
// clang-format on

#endif
