#pragma once

#include <QGraphicsObject>
#include <functional>
#include <optional>

class CapsuleButton;

// The panel's message: a large symbol, a short centred text and at most one capsule button,
// centred in whatever area it is given.
class HintView final : public QGraphicsObject {
    Q_OBJECT
public:
    HintView(const QSizeF& size, QGraphicsItem* parent = nullptr);

    void setHint(const QString& icon, const QString& text, const std::optional<QString>& button,
                 std::function<void()> action);
    void setSize(const QSizeF& size);

    QString icon() const { return m_icon; }
    QString text() const { return m_text; }
    // The button when the hint has one.
    CapsuleButton* button() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void layout();
    QRectF textRect() const;
    double contentTop() const;

    QSizeF m_size;
    QString m_icon;
    QString m_text;
    std::optional<QString> m_buttonText;
    CapsuleButton* m_button;
};
