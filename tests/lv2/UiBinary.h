#pragma once

#include "Lv2Host.h"

#include <lv2/ui/ui.h>

#include <string>

namespace kirne::test
{
// The plug-in instantiated in the host and its UI's binary loaded, with the UI's
// descriptor; empty when all of that went well.
std::string loadUi (Lv2Host& host, void*& library, const LV2UI_Descriptor*& descriptor);

// The value of a parameter in the state the plug-in saves; NaN if it is not there.
double savedValue (Lv2Host& host, const std::string& id);
} // namespace kirne::test
