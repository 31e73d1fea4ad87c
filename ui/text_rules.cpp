/*
 * Tidies white space in a text and tells whether a text is blank, untidy or holds a space; untidy
 * means that tidying would change it.
 */
#include "ui/text_rules.h"

#include <QString>
#include <algorithm>

namespace ui {

// An empty text counts as blank, while a tab does not.
bool is_blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char character) { return character == ' '; });
}

std::string normal_spaces(const std::string& text) {
    const QString source = QString::fromUtf8(text);
    QString result;
    result.reserve(source.size());
    qsizetype index = 0;
    while (index < source.size()) {
        if (!source[index].isSpace()) {
            result += source[index++];
            continue;
        }
        qsizetype end = index;
        while (end < source.size() && source[end].isSpace()) {
            ++end;
        }
        // A lone white-space character between words stays as it is; a run becomes one space.
        result += end - index >= 2 ? QString(QLatin1Char(' ')) : QString(source[index]);
        index = end;
    }
    // Outer runs are already down to one character, which goes here: "  a   b " became " a b " and
    // ends as "a b".
    qsizetype first = 0;
    while (first < result.size() && result[first].isSpace()) {
        ++first;
    }
    qsizetype last = result.size();
    while (last > first && result[last - 1].isSpace()) {
        --last;
    }
    return result.mid(first, last - first).toStdString();
}

bool has_excessive_spaces(const std::string& text) {
    return normal_spaces(text) != text;
}

bool contains_space(const std::string& text) {
    return text.find(' ') != std::string::npos;
}

}  // namespace ui
