/*
 * Asks the document whether it can store the text and, when it cannot, shows a one-button message
 * with the field name placed in the sentence.
 */
#include "dialogs/FieldChecks.h"

#include "model/PortfolioDocument.h"
#include "platform/MessageBox.h"

bool StorableOrSay(const QString& text, const QString& field)
{
    if (DocumentCanStoreText(text)) return true;
    MsgBox(QStringLiteral("The %1 cannot contain a double quote (\") or a character outside the Western European "
                          "character set.")
               .arg(field),
           vbOKOnly);
    return false;
}
