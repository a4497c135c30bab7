/*
 * Gives Qt accessible interfaces for the form and its status label through a factory. The factory
 * answers null for other objects, which leaves them to Qt's other factories and defaults.
 */
#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

// The status text is drawn by a label, so it reads as the label's text.
class StatusNotification : public QAccessibleWidget {
public:
    explicit StatusNotification(QLabel* label)
        : QAccessibleWidget(label, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* formInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("TForm1"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (object->objectName() == QLatin1String("lbStatusText")) {
        if (auto* label = qobject_cast<QLabel*>(object))
            return new StatusNotification(label);
    }
    return nullptr;
}

} // namespace

void installFormAccessibility()
{
    // A static local is initialised once, so later calls do not add the factory again. The comma
    // supplies a value, as installFactory returns none.
    static const bool installed = (QAccessible::installFactory(formInterface), true);
    Q_UNUSED(installed);
}
