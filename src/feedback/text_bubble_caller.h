#pragma once
// TextBubbleCaller: lets a scene element (a bound event, a button) show its bubble at the centre
// of the screen. A one-time caller shows it once, and counts as called even when no bubble
// manager was there to show it.
#include <memory>

#include "platform/component.h"
#include "platform/template.h"

class TextBubbleCaller : public engine::Component {
public:
    static constexpr const char* TypeName = "TextBubbleCaller";
    std::shared_ptr<engine::Template> textBubble;
    bool oneTime = false;

    void Describe(engine::Fields& f) override;
    void RequestTextBubble();
    bool called() const { return called_; }

private:
    bool called_ = false;
};
