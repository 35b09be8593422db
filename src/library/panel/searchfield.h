#pragma once

#include <QGraphicsObject>

class LabelButton;
class LibraryModel;
class QGraphicsProxyWidget;
class QLineEdit;

// The search field: a real single-line text field bound to the library's query. Return submits
// the text as typed; the clear button empties the query and the results. In still pictures the
// query is drawn as plain text.
class SearchField final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double height = 32;

    SearchField(LibraryModel& lib, double width, QGraphicsItem* parent = nullptr);

    void setStaticText(bool staticText);
    // Puts the cursor in the field on the next turn of the event loop, as the field appears.
    void focusSoon();
    void releaseFocus();

    QLineEdit* editor() const { return m_editor; }
    LabelButton* clearButton() const { return m_clear; }
    bool focused() const { return m_focused; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncFromModel();
    QRectF textRect() const;

    LibraryModel& m_lib;
    double m_width;
    bool m_static = false;
    bool m_focused = false;
    QLineEdit* m_editor;
    QGraphicsProxyWidget* m_proxy;
    LabelButton* m_clear;
};
