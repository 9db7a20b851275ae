/*
 * Takes a UI from loading to cleanup: the constructor loads the binary through loadUi, builds the
 * feature list, instantiates the UI and fetches its idle and resize interfaces. The first step to
 * fail puts its text in error, and the destructor then releases whatever had been obtained. idle
 * and resize call straight through the fetched pointers, so they need an empty problem() first.
 */
#include "OpenedUi.h"

#include "UiBinary.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>

#include <dlfcn.h>

namespace kirne::test
{
OpenedUi::OpenedUi (Lv2Host& host, const HostWindow& parent, float scaleFactor) : scale (scaleFactor)
{
    if (error = loadUi (host, library, descriptor); ! error.empty())
        return;
    if (! parent.isOpen())
    {
        error = "no X display";
        return;
    }

    auto& urids = host.uridMap();
    // The option points at the member scale and the features at other members or the host, so none
    // of them dangles when the constructor returns; only the features array is local.
    options[0] = { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_UI__scaleFactor), sizeof (float), urids.map (LV2_ATOM__Float), &scale };
    options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };
    hostResize = { nullptr, [] (LV2UI_Feature_Handle, int, int) { return 0; } };
    map = { LV2_URID__map, &urids.mapFeature };
    unmap = { LV2_URID__unmap, &urids.unmapFeature };
    instanceAccess = { LV2_INSTANCE_ACCESS_URI, host.instanceHandle() };
    parentWindow = { LV2_UI__parent, parent.parentHandle() };
    optionsFeature = { LV2_OPTIONS__options, options };
    idleFeature = { LV2_UI__idleInterface, nullptr };
    resizeFeature = { LV2_UI__resize, &hostResize };
    const LV2_Feature* features[] { &map, &unmap, &instanceAccess, &parentWindow, &optionsFeature, &idleFeature,
                                    &resizeFeature, nullptr };
    const auto ignoreWrites = [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {};

    ui = descriptor->instantiate (descriptor, KIRNE_LV2_URI, KIRNE_LV2_BUNDLE "/", ignoreWrites, nullptr, &uiWidget, features);
    if (ui == nullptr)
    {
        error = "the UI did not instantiate";
        return;
    }
    idleInterface = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
    uiResize = static_cast<const LV2UI_Resize*> (descriptor->extension_data (LV2_UI__resize));
    // The UI is already instantiated here, so the destructor cleans it up despite the error.
    if (uiWidget == nullptr || idleInterface == nullptr || uiResize == nullptr)
        error = "the UI set no widget or offers no idle or resize interface";
}

OpenedUi::~OpenedUi()
{
    // cleanup is code inside the library, so it has to run before dlclose.
    if (ui != nullptr)
        descriptor->cleanup (ui);
    if (library != nullptr)
        ::dlclose (library);
}

void OpenedUi::idle()
{
    idleInterface->idle (ui);
}

void OpenedUi::resize (int width, int height)
{
    uiResize->ui_resize (ui, width, height);
}
} // namespace kirne::test
