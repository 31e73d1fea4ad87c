// Writes get_license_agreement.cpp: the setup wizard's licence page body, laid out from the Apache License
// 2.0 text in the repository's LICENSE, so the words are the licence's own.
//
//   generate_license_agreement <licence text> <output .cpp>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "entry/onboarding.h"

namespace {

// One column inside the page's frame, which keeps a margin before the scroll bar.
constexpr std::size_t licence_width = onboarding_width - 1;

struct Paragraph {
    std::size_t indent = 0;
    std::string text;  // the lines joined by single spaces
};

std::string trimmed(const std::string& line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) {
        return {};
    }
    return line.substr(start, line.find_last_not_of(' ') - start + 1);
}

std::vector<Paragraph> paragraphs_of(const std::vector<std::string>& lines, std::size_t begin,
                                     std::size_t end) {
    std::vector<Paragraph> result;
    bool open = false;
    for (std::size_t index = begin; index < end; ++index) {
        const std::string text = trimmed(lines[index]);
        if (text.empty()) {
            open = false;
            continue;
        }
        if (!open) {
            result.push_back({lines[index].find_first_not_of(' '), text});
            open = true;
        } else {
            result.back().text += ' ' + text;
        }
    }
    return result;
}

std::size_t find_line(const std::vector<std::string>& lines, const std::string& start, std::size_t from = 0) {
    for (std::size_t index = from; index < lines.size(); ++index) {
        if (trimmed(lines[index]).starts_with(start)) {
            return index;
        }
    }
    throw std::runtime_error("the licence text has no line starting with \"" + start + "\"");
}

void append(std::vector<std::string>& body, const std::vector<std::string>& lines) {
    body.insert(body.end(), lines.begin(), lines.end());
}

std::vector<std::string> lay_out(const std::vector<std::string>& lines) {
    const std::string rule = " " + std::string(onboarding_width - 1, '-');
    std::vector<std::string> body = {"", " "};

    // The short notice for applying the licence, from the licence's appendix.
    const std::size_t notice = find_line(lines, "Licensed under the Apache License");
    for (const Paragraph& paragraph : paragraphs_of(lines, notice, lines.size())) {
        append(body, wrap_text(paragraph.text, licence_width, 1, 1));
        body.emplace_back();
    }

    // The title block, one line each, and the heading of the terms.
    const std::size_t heading = find_line(lines, "TERMS AND CONDITIONS");
    for (std::size_t index = 0; index < heading; ++index) {
        if (!trimmed(lines[index]).empty()) {
            append(body, wrap_text(lines[index], licence_width, 1, 1));
        }
    }
    body.push_back(rule);
    body.push_back(" " + trimmed(lines[heading]));
    body.push_back(rule);

    const std::size_t end = find_line(lines, "END OF TERMS AND CONDITIONS", heading);
    int section = 0;
    for (const Paragraph& paragraph : paragraphs_of(lines, heading + 1, end)) {
        body.emplace_back();
        const std::string& text = paragraph.text;
        if (paragraph.indent <= 3 && !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
            section = std::stoi(text);
            append(body, wrap_text(text, licence_width, 1, 1));
        } else if (text.size() > 4 && text[0] == '(' && text[2] == ')' && text[3] == ' ') {
            // The conditions "(a)" to "(d)" read "a." to "d." with their continuation lines indented under
            // them.
            append(body, wrap_text(std::string(1, text[1]) + ". " + text.substr(4), licence_width, 3, 6));
        } else if (section == 1) {
            append(body, wrap_text(text, licence_width, 3, 3));
        } else {
            append(body, wrap_text(text, licence_width, 1, 1));
        }
    }
    body.emplace_back();
    body.push_back(" " + trimmed(lines[end]));
    return body;
}

std::string literal(const std::string& line) {
    std::string result = "\"";
    for (const char character : line) {
        if (character == '"' || character == '\\') {
            result += '\\';
        }
        result += character;
    }
    return result + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: generate_license_agreement <licence text> <output .cpp>\n";
        return EXIT_FAILURE;
    }
    try {
        std::ifstream input(argv[1]);
        if (!input) {
            throw std::runtime_error(std::string("cannot read ") + argv[1]);
        }
        std::vector<std::string> lines;
        for (std::string line; std::getline(input, line);) {
            lines.push_back(line);
        }
        std::ostringstream source;
        source << "// Generated from " << argv[1] << " by generate_license_agreement; do not edit.\n"
               << "#include \"entry/onboarding.h\"\n\n"
               << "std::vector<std::string> get_license_agreement() {\n    return {\n";
        for (const std::string& line : lay_out(lines)) {
            source << "        " << literal(line) << ",\n";
        }
        source << "    };\n}\n";
        std::ofstream output(argv[2]);
        output << source.str();
        if (!output) {
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        }
    } catch (const std::exception& failure) {
        std::cerr << "generate_license_agreement: " << failure.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
