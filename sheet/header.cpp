// The sheet's header fields, a new sheet and the line count.
#include "app/Form1.h"

void TForm1::bindSheetHandlers()
{
}
