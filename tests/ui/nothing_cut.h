#pragma once

// Whether every caption and label of the port dialog and the main window can
// be read whole at the desktop's font and scale: the Linux tests check it on
// the offscreen platform, scale_test under Wine at 96 and 192 DPI.

#include "ui/main_window/tonvale_main.h"
#include "ui/port_dialog/comselect.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tonvale::testing {

inline void ExpectCaptionFits(const QPushButton& Button, const QString& Caption) {
    QStyleOptionButton Option;
    Option.initFrom(&Button);
    const QRect Text =
        Button.style()->subElementRect(QStyle::SE_PushButtonContents, &Option, &Button);
    EXPECT_LE(QFontMetrics(Button.font()).horizontalAdvance(Caption), Text.width())
        << Caption.toStdString();
}

inline void ExpectTextFits(const QLabel& Label, const QString& Text) {
    SCOPED_TRACE(Text.toStdString());
    const QFontMetrics Metrics(Label.font());
    EXPECT_LE(Metrics.horizontalAdvance(Text), Label.width());
    EXPECT_LE(Metrics.boundingRect(Text).right(), Label.width() - 1);
    EXPECT_LE(Metrics.height(), Label.height());
}

inline void ExpectItemFits(const QComboBox& Combo, const QString& Item) {
    QStyleOptionComboBox Option;
    Option.initFrom(&Combo);
    const QRect Field = Combo.style()->subControlRect(QStyle::CC_ComboBox, &Option,
                                                      QStyle::SC_ComboBoxEditField, &Combo);
    const QFontMetrics Metrics(Combo.font());
    EXPECT_LE(Metrics.horizontalAdvance(Item), Field.width()) << Item.toStdString();
    EXPECT_LE(Metrics.height(), Field.height()) << Item.toStdString();
}

// The captions, and the longest rate in either closed list.
inline void ExpectNothingCut(const TfrmComSelect& Form) {
    for (const QLabel* Label : {Form.lbComPort, Form.lbBaudRate})
        ExpectTextFits(*Label, Label->text());
    for (const QPushButton* Button : {Form.btOK, Form.btCancel})
        ExpectCaptionFits(*Button, Button->text());
    for (const QComboBox* Combo :
         std::initializer_list<const QComboBox*>{Form.cbComPort, Form.cbBaudRate})
        ExpectItemFits(*Combo, QStringLiteral("115200"));
}

// Every caption each button can have, the band names and the widest gains
// in either decimal separator.
inline void ExpectNothingCut(const TfrmMain& Window) {
    ExpectCaptionFits(*Window.btReset, QStringLiteral("Reset"));
    ExpectCaptionFits(*Window.btFlat, QStringLiteral("Flat"));
    for (const char* Caption : {"Mute", "Unmute"})
        ExpectCaptionFits(*Window.btMute, QString::fromLatin1(Caption));
    for (const char* Caption : {"Move It !", "Stop"})
        ExpectCaptionFits(*Window.btMove, QString::fromLatin1(Caption));
    std::vector<std::pair<const QLabel*, QString>> Shown{
        {Window.lbHd1, "300Hz"}, {Window.lbHd2, "1kHz"}, {Window.lbHd3, "3kHz"}};
    for (const QLabel* Gain : {Window.lbEQ1, Window.lbEQ2, Window.lbEQ3})
        for (const char* Text : {"0,0 dB", "-12.0dB", "12.0dB", "-12,0dB"})
            Shown.emplace_back(Gain, QString::fromLatin1(Text));
    for (const auto& [Label, Text] : Shown)
        ExpectTextFits(*Label, Text);
}

} // namespace tonvale::testing
