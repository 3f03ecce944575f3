/*
 * Lays out the splash window, a small painted picture beside a loading caption. It has no timing
 * of its own: the login form shows it and unloads it around the period set-up.
 */
#include "Startup.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>

namespace main_program {
namespace {

// A picture in its frame and matt, drawn rather than shipped as a file.
QImage FramedPicture() {
    QImage image(96, 96, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before painting. The outer 4 pixels
    // stay transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The squares nest: 88 wide at 4, then 68 at 14, leaves a frame of 10 pixels, and 44 at 26
    // leaves a matt of 12.
    p.fillRect(4, 4, 88, 88, QColor(0x6b, 0x44, 0x23));
    p.fillRect(14, 14, 68, 68, QColor(0xf2, 0xee, 0xe4));
    p.fillRect(26, 26, 44, 44, QColor(0x4a, 0x78, 0xa8));
    p.setBrush(QColor(0x3d, 0x7a, 0x3d));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(40, 70), 22, 14);
    p.drawEllipse(QPoint(62, 72), 18, 10);
    return image;
}

} // namespace

Startup::Startup() : ui::Form("Startup") {
    setWindowFlags(Qt::SplashScreen);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(24);
    row->addWidget(Image1.widget());
    row->addWidget(Label1.widget(), 1);
    Image1.SetPicture(FramedPicture());
    Label1.SetCaption("   Loading    ......");
    Label1.SetFontSize(14);
    Label1.SetFontBold(true);
}

} // namespace main_program
