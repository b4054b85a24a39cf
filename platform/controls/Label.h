#pragma once

#include "platform/controls/Colors.h"
#include "platform/controls/Layout.h"

#include <QWidget>
#include <string>

namespace datora {

// A static text: opaque, its own or its window's colour and font, word wrap, alignment,
// "&" marking an accelerator letter, and AutoSize, which fits the label to its text after
// every change of text or font once its layout has been read.
class TLabel : public QWidget {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);

    // While a layout is read the label keeps its stored size.
    void SetLoading(bool loading);
    // Fits the label to its text when AutoSize is on.
    void AdjustBounds();
    // The letter after a single "&", upper case; 0 for none.
    QChar Accelerator() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int TextFlags() const;

    QString caption_;
    TColor color_ = clBtnFace;
    TColor fontColor_ = clWindowText;
    bool parentColor_ = true;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool loading_ = false;
    TAlignment alignment_ = TAlignment::LeftJustify;
    TAlign align_ = TAlign::None;
};

} // namespace datora
