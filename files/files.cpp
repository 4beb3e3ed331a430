// Saving, loading, printing and help.
#include "app/Form1.h"

void TForm1::bindFileHandlers()
{
}
