#include <QRegularExpression>

#include "ui/window_internal.h"

namespace ui {

namespace {

constexpr QChar word_joiner(0x2060);

}  // namespace

// A money text such as -$1,234.50 is one word to its reader, but the toolkit's line breaking may break a
// wrapped text after its minus sign or inside its digits. A word joiner between its characters, which is
// drawn as nothing, keeps it on one line.
QString keep_money_whole(const QString& text) {
    static const QRegularExpression money(QStringLiteral("-?\\$[0-9][0-9,]*(?:\\.[0-9]+)?"));
    QString joined;
    qsizetype from = 0;
    for (auto matches = money.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        joined += text.mid(from, match.capturedStart() - from);
        const QString value = match.captured();
        for (qsizetype index = 0; index < value.size(); ++index) {
            if (index > 0) {
                joined += word_joiner;
            }
            joined += value[index];
        }
        from = match.capturedEnd();
    }
    joined += text.mid(from);
    return joined;
}

QString without_word_joiners(QString text) {
    return text.remove(word_joiner);
}

}  // namespace ui
