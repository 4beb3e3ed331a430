// The movable signs and text labels.
#include "app/Form1.h"
#include "sheet/Home.h"

void TForm1::ResetSignPositions(QObject*)
{
    for (const sheet::Home& h : sheet::homePositions)
        findChild<QWidget*>(QString::fromLatin1(h.item))->move(h.pos);
}

void TForm1::bindSignHandlers()
{
}
