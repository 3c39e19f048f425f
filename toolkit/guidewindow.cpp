// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/guidewindow.h"

#include "toolkit/keepinview.h"

#include "toolkit/twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

GuidePages::GuidePages(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(true);
    // Links are followed inside the browser itself; external links are not passed on to the
    // desktop.
    setOpenExternalLinks(false);
}

QVariant GuidePages::loadResource(int type, const QUrl& name)
{
    const QVariant loaded = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::ImageResource)
        return loaded;
    QImage picture;
    // The base loader may hand back raw bytes or an image already decoded: bytes are decoded
    // first, and the image form is taken only when that gives nothing.
    if (loaded.canConvert<QByteArray>())
        picture.loadFromData(loaded.toByteArray());
    if (picture.isNull())
        picture = loaded.value<QImage>();
    // A picture wider than the page is shown whole, smaller, rather than cut at the edge.
    const int room = viewport()->width() - 2 * int(document()->documentMargin()) - verticalScrollBar()->sizeHint().width();
    // The room > 100 test leaves pictures at their size while the viewport is still tiny, as
    // before the window is laid out.
    if (!picture.isNull() && room > 100 && picture.width() > room)
        return picture.scaledToWidth(room, Qt::SmoothTransformation);
    // When nothing could be decoded, the loader's own result is returned unchanged.
    return picture.isNull() ? loaded : QVariant(picture);
}

GuideWindow* GuideWindow::showAt(QWidget* over, const QString& indexPage, const QString& page)
{
    // Parented to the screen it stands over; WA_DeleteOnClose frees it when it closes.
    auto* window = new GuideWindow(indexPage, over);
    // Shown first, so that the pictures are fitted to the page's width as it will be.
    window->show();
    window->open(page);
    window->raise();
    window->activateWindow();
    return window;
}

GuideWindow::GuideWindow(const QString& indexPage, QWidget* over)
    : QDialog(over), indexPage_(indexPage)
{
    setObjectName(QStringLiteral("guia"));
    setWindowTitle(QStringLiteral("Tarquel - Guía"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The screen under it takes no key or click while the guide is open, as with a message.
    setWindowModality(Qt::ApplicationModal);
    KeepInView::watch(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    auto* indice = new QPushButton(QStringLiteral("Índice"), this);
    indice->setObjectName(QStringLiteral("indice"));
    auto* atras = new QPushButton(QStringLiteral("Atrás"), this);
    atras->setObjectName(QStringLiteral("atras"));
    word_ = new QLineEdit(this);
    word_->setObjectName(QStringLiteral("buscarEnGuia"));
    word_->setPlaceholderText(QStringLiteral("Buscar en la guía"));
    word_->setClearButtonEnabled(true);
    auto* buscar = new QPushButton(QStringLiteral("Buscar"), this);
    buscar->setObjectName(QStringLiteral("buscar"));
    notFound_ = new QLabel(this);
    notFound_->setObjectName(QStringLiteral("sinResultado"));
    text_ = new GuidePages(this);
    text_->setObjectName(QStringLiteral("paginas"));
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar (Esc)"), this);
    cerrar->setObjectName(QStringLiteral("cerrar"));
    // No button becomes the default, so Return in the search box runs the search and never presses
    // another button.
    for (QPushButton* button : {indice, atras, buscar, cerrar})
        button->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(indice);
    top->addWidget(atras);
    top->addSpacing(Twips::toPixels(240));
    top->addWidget(word_, 1);
    top->addWidget(buscar);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(notFound_, 1);
    bottom->addWidget(cerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(text_, 1);
    layout->addLayout(bottom);

    connect(indice, &QPushButton::clicked, this, [this] { open(indexPage_); });
    // The back button walks the browser's history and is enabled only while there is a page to go
    // back to; it starts disabled because the history is empty.
    connect(atras, &QPushButton::clicked, text_, &QTextBrowser::backward);
    connect(text_, &QTextBrowser::backwardAvailable, atras, &QPushButton::setEnabled);
    atras->setEnabled(false);
    connect(buscar, &QPushButton::clicked, this, [this] { find(word_->text()); });
    connect(word_, &QLineEdit::returnPressed, this, [this] { find(word_->text()); });
    // The close button takes the same way as Esc: reject, then done.
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);

    resize(Twips::toPixels(11400), Twips::toPixels(8400));
    text_->setFocus();
}

void GuideWindow::open(const QString& page)
{
    notFound_->clear();
    text_->setSource(QUrl::fromLocalFile(page));
}

void GuideWindow::done(int result)
{
    // Taken before done runs, so a screen that has gone away meanwhile reads as null instead of
    // dangling.
    const QPointer<QWidget> over = parentWidget();
    QDialog::done(result);
    if (over && over->isVisible())
        over->activateWindow();
}

QString GuideWindow::currentPage() const
{
    return text_->source().toLocalFile();
}

QStringList GuideWindow::pages() const
{
    // The first page, then the others by name: the order the search goes through them.
    const QFileInfo index(indexPage_);
    QStringList names = index.absoluteDir().entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    // Removed and prepended, so the first page comes first and appears once.
    names.removeAll(index.fileName());
    names.prepend(index.fileName());
    for (QString& name : names)
        name = index.absolutePath() + QLatin1Char('/') + name;
    return names;
}

bool GuideWindow::find(const QString& word)
{
    notFound_->clear();
    const QString wanted = word.trimmed();
    // A blank or space-only word searches nothing and leaves no message.
    if (wanted.isEmpty())
        return false;
    // Searches forward from the cursor, so asking again for the same word moves to its next match
    // on the page.
    if (text_->find(wanted))
        return true;
    // Not further on this page: the next page that holds it, round to this page's start.
    const QStringList all = pages();
    // A page missing from the list (indexOf gives -1) counts as the first; with three pages and
    // here 1, the steps visit pages 2, 0 and finally 1, so a match earlier on this page is found
    // last.
    const qsizetype here = qMax<qsizetype>(0, all.indexOf(QFileInfo(currentPage()).absoluteFilePath()));
    for (qsizetype step = 1; step <= all.size(); ++step) {
        const QString page = all.at((here + step) % all.size());
        QFile file(page);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QTextDocument document;
        // Each page is parsed into a throwaway document only to test for the word; only a page
        // that holds it is opened.
        document.setHtml(QString::fromUtf8(file.readAll()));
        if (document.find(wanted).isNull())
            continue;
        // The page on view is not reloaded, so its place in the history stays as it is.
        if (page != currentPage())
            open(page);
        // From the page's start, so the first occurrence is the one selected.
        text_->moveCursor(QTextCursor::Start);
        return text_->find(wanted);
    }
    notFound_->setText(QStringLiteral("La guía no dice «%1».").arg(wanted));
    return false;
}
