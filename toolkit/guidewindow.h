// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>
#include <QTextBrowser>

class QLabel;
class QLineEdit;

// The guide's pages as the window shows them: links followed inside the guide, each picture
// brought down to the width of the window.
class GuidePages : public QTextBrowser {
    Q_OBJECT
public:
    explicit GuidePages(QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;
};

// The operator's guide in a window of the program's own: its pages with their links and
// pictures, and a box that finds a word in them, page after page. It stands over the screen it
// was opened from, which takes nothing meanwhile; Esc closes it and leaves that screen as it was.
class GuideWindow : public QDialog {
    Q_OBJECT
public:
    // Shows the guide over the window at the page; it is deleted when closed.
    static GuideWindow* showAt(QWidget* over, const QString& indexPage, const QString& page);

    GuideWindow(const QString& indexPage, QWidget* over);

    void open(const QString& page);
    // Finds the word after the cursor, then in the following pages; false when no page holds it.
    bool find(const QString& word);
    QString currentPage() const;

    // Closing gives the keys back to the screen the guide was opened over.
    void done(int result) override;

private:
    QStringList pages() const;

    QString indexPage_;
    GuidePages* text_ = nullptr;
    QLineEdit* word_ = nullptr;
    QLabel* notFound_ = nullptr;
};
