#pragma once
// The window's controls on top of Qt widgets, one header per family.
#include "ui/ComboBox.h"
#include "ui/Control.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/Picture.h"
#include "ui/Shape.h"
#include "ui/SpeedButton.h"
#include "ui/StringGrid.h"
