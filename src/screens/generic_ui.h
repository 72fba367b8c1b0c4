#pragma once
// GenericUI: a plain screen for any further overlay; its states are authored.
#include "screens/base_ui.h"

class GenericUI : public BaseUI<GenericUI> {
public:
    static constexpr const char* TypeName = "GenericUI";
};
