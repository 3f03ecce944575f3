/*
 * Drives the pack and rebuild runs from a form and turns their progress into label text. The
 * constructor lays out the controls and fills the hooks, Form_Load sets the opening captions, and
 * Form_Activate picks the run from MasterRecord and unloads the form when it returns. A pack comes
 * back into the form through the rebuild hook.
 */
#include "PackIndex.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include "core/formats.h"
#include "core/run_state.h"
#include "platform/ui/app.h"

namespace core {

namespace {

constexpr std::uint32_t kBlack = 0x00000000;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// A stack of disks, drawn rather than shipped as a file.
QImage DiskStackPicture() {
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x90, 0xa8, 0xc8), 2));
    p.setBrush(QColor(0x20, 0x30, 0x48));
    // Bottom disk first, so that each higher one paints over the one below: the tops lie at 62, 40
    // and 18, and the body under 40 reaches down to 66.
    for (int i = 2; i >= 0; --i) {
        int top = 18 + i * 22;
        p.drawRect(16, top + 8, 64, 18);
        p.drawEllipse(16, top, 64, 16);
    }
    return image;
}

} // namespace

PackIndex::PackIndex() : ui::Form("PackIndex") {
    SetBackColor(kBlack);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(24);
    row->addWidget(Image1.widget(), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1.Add(0).widget());
    texts->addWidget(Label1.Add(1).widget());
    texts->addStretch();
    row->addLayout(texts, 1);

    Image1.SetPicture(DiskStackPicture());
    for (int i = 0; i < 2; ++i)
        Label1(i).SetForeColor(kWhite);
    Label1(0).SetFontSize(18);
    Label1(0).SetFontBold(true);
    Label1(1).SetFontSize(10);
    setMinimumSize(480, 200);

    Hooks.showStatus = [this](const std::string& text) { Label1(1).SetCaption(text); };
    Hooks.processEvents = [] { ui::DoEvents(); };
    // Goes through the member so that the heading changes when the pack hands over to the rebuild.
    Hooks.rebuild = [this](const IndexedTables& indexedByPack) { RebuildIndexes(indexedByPack); };
    // At start-up nothing but this form runs while a table is held.
    Hooks.buildsBehind = true;
}

void PackIndex::Form_Load() {
    SetCaption("Pack / Reindex");
    Label1(0).SetCaption("Packing   ......");
    Label1(1).SetCaption("");
    Label1(1).SetVisible(false);
}

void PackIndex::Form_Activate() {
    // Odd or even decides: 1 and 3 pack and then rebuild, 2 rebuilds alone.
    if (ParseInt(MasterRecord) % 2 != 0) {
        Label1(0).SetCaption(" Packing ...");
        PackFiles();
    } else {
        RebuildIndexes();
    }
    Unload();
}

void PackIndex::PackFiles() {
    if (Busy) return;
    Label1(1).SetVisible(true);
    PackTables(CatalogueVariant::Main, Hooks);
}

void PackIndex::RebuildIndexes(const IndexedTables& indexedByPack) {
    Label1(0).SetCaption(" Rebuilding Indexes ...");
    Label1(1).SetVisible(true);
    // The qualifier is needed, as the member of the same name hides the namespace function.
    core::RebuildIndexes(CatalogueVariant::Main, Hooks, indexedByPack);
}

} // namespace core
