// Writes the page as one file: its template, with each @NAME@ replaced by the file of that name,
// the module's as base64, the others as they are. One file is what opens from disk and needs
// nothing else, no server and no request.
//
// usage: hanja_make_page TEMPLATE OUTPUT MODULE [FILE ...]

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

bool read(const char *path, std::string &contents)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return false;
    contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

std::string base64(const std::string &bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = bytes.size() - at;
        unsigned group = static_cast<unsigned char>(bytes[at]) << 16U;
        if (left > 1)
            group |= static_cast<unsigned char>(bytes[at + 1]) << 8U;
        if (left > 2)
            group |= static_cast<unsigned char>(bytes[at + 2]);
        text += digits[(group >> 18U) & 63U];
        text += digits[(group >> 12U) & 63U];
        text += left > 1 ? digits[(group >> 6U) & 63U] : '=';
        text += left > 2 ? digits[group & 63U] : '=';
    }
    return text;
}

std::string name_of(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Puts the part in the place of its mark, which must be there exactly once.
bool put(std::string &page, const std::string &path, const std::string &part)
{
    std::string mark(1, '@');
    mark += name_of(path);
    mark += '@';
    const std::size_t at = page.find(mark);
    if (at == std::string::npos || page.find(mark, at + 1) != std::string::npos) {
        (void)std::fprintf(stderr, "hanja_make_page: the template must hold %s exactly once\n",
                           mark.c_str());
        return false;
    }
    page.replace(at, mark.size(), part);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        (void)std::fputs("usage: hanja_make_page TEMPLATE OUTPUT MODULE [FILE ...]\n", stderr);
        return 2;
    }
    std::string page;
    std::string module;
    if (!read(argv[1], page) || !read(argv[3], module)) {
        (void)std::fprintf(stderr, "hanja_make_page: cannot read %s or %s\n", argv[1], argv[3]);
        return 1;
    }
    if (!put(page, argv[3], base64(module)))
        return 1;
    for (int arg = 4; arg < argc; ++arg) {
        std::string part;
        if (!read(argv[arg], part)) {
            (void)std::fprintf(stderr, "hanja_make_page: cannot read %s\n", argv[arg]);
            return 1;
        }
        // The parts are written inside a <script> or a <style>, which would end early.
        if (part.find("</") != std::string::npos) {
            (void)std::fprintf(stderr, "hanja_make_page: %s holds \"</\"\n", argv[arg]);
            return 1;
        }
        if (!put(page, argv[arg], part))
            return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page;
    out.close();
    if (out.fail()) {
        (void)std::fprintf(stderr, "hanja_make_page: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
