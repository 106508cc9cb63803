#pragma once

#include <QProxyStyle>

// The program's style: the platform's own, with what the program wants of it everywhere rather than
// in a style sheet per widget (a style sheet makes Qt build a style-sheet engine at the first one):
// passwords are echoed as '*'.
class ProgramStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
