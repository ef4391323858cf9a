#pragma once
// A page control whose pages are chosen from a strip of bands on its left,
// one band per page; the current page fills the rest.

#include <QColor>
#include <QFont>
#include <QWidget>

class QPainter;
class TASPage;

class TASPageControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Pages READ pages WRITE setPages)
    Q_PROPERTY(int PageIndex READ pageIndex WRITE setPageIndex)
    Q_PROPERTY(QString ActivePage READ activePage WRITE setActivePage)
    Q_PROPERTY(int NavigationWidth READ navigationWidth WRITE setNavigationWidth)
    Q_PROPERTY(QColor NavigationColor READ navigationColor WRITE setNavigationColor)
    Q_PROPERTY(QFont NavigationFont READ navigationFont WRITE setNavigationFont)
    Q_PROPERTY(QFont NavigationAcitveFont READ navigationActiveFont WRITE setNavigationActiveFont)
    Q_PROPERTY(bool Navigation3D READ navigation3D WRITE setNavigation3D)
public:
    explicit TASPageControl(QWidget *parent = nullptr);

    // Page captions in order. Setting them replaces every page.
    QStringList pages() const;
    void setPages(const QStringList &captions);
    int pageCount() const { return int(m_pages.size()); }
    TASPage *page(int index) const;
    TASPage *currentPage() const { return page(m_index); }

    // Adds a page and selects it.
    TASPage *addPage(const QString &caption);
    // Frees the page and selects the first.
    void deletePage(int index);
    // Swaps two pages and selects the page now at `to`.
    void movePage(int from, int to);
    // Frees every page.
    void clearPages();

    int pageIndex() const { return m_index; }
    // Selects a page; an index outside the pages or the current one changes nothing.
    void setPageIndex(int index);
    QString activePage() const;
    void setActivePage(const QString &caption);

    int navigationWidth() const { return m_navWidth; }
    void setNavigationWidth(int w);
    QColor navigationColor() const { return m_navColor; }
    void setNavigationColor(const QColor &c) { m_navColor = c; update(); }
    QFont navigationFont() const { return m_navFont; }
    void setNavigationFont(const QFont &f) { m_navFont = f; update(); }
    QFont navigationActiveFont() const { return m_navActiveFont; }
    void setNavigationActiveFont(const QFont &f) { m_navActiveFont = f; update(); }
    bool navigation3D() const { return m_nav3D; }
    void setNavigation3D(bool on) { m_nav3D = on; update(); }
    QColor color() const { return m_color; }

    // The band of page `index` in the strip; the page whose band holds y.
    QRect bandRect(int index) const;
    int pageAt(int y) const;

signals:
    void pageChanged();
    // After each band is drawn.
    void drawNavigation(QPainter *painter, bool active, const QRect &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void select(int index);
    void placePage();

    QList<TASPage *> m_pages;
    int m_index = -1;
    int m_navWidth = 100;
    QColor m_navColor = QColor(0x00, 0x80, 0x40);
    QFont m_navFont;
    QFont m_navActiveFont;
    bool m_nav3D = true;
    QColor m_color = QColor(0xEB, 0xE9, 0xBE);
};
