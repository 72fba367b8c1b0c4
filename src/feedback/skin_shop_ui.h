#pragma once
// ShopUI: the shop screen, shown in the Shop state. One card per ball skin shows its eleven
// colours, its name and where it stands ("Wearing", "Owned", a price); one card per backdrop
// shows its colours the same way ("In use", "Owned", a price). A tap on an owned one puts it on;
// a tap on one not owned asks first ("Buy Neon for 300 coins?"), and the purchase goes through on
// the confirm only, or is refused in words when the coins are short. The close button returns to
// the screen the shop was opened from (the menu, or the level-complete screen). ShopButton opens
// the screen from wherever it sits.
#include <vector>

#include "feedback/open_screen_button.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens/base_ui.h"

class CoinShop;

class ShopUI : public BaseUI<ShopUI> {
public:
    static constexpr const char* TypeName = "ShopUI";

    engine::Ref<engine::Button> closeButton;
    // One card per skin, in the shop's order; each has "Name" and "Status" texts and "Swatches"
    // whose children are the value colours.
    std::vector<engine::Ref<engine::Button>> cards;
    // One card per backdrop; each has "Name" and "Status" texts and "Swatches" whose children
    // are its top and bottom colours.
    std::vector<engine::Ref<engine::Button>> backdropCards;
    engine::Ref<engine::SceneObject> confirmPanel;
    engine::Ref<engine::Text> question;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::Text> refusal;

    ShopUI() { activeState = GameState::Shop; }

    void Init() override;
    void Activate(GameStateChange change) override;
    void ApplyEditorDefaults() override;
    void Describe(engine::Fields& f) override;

    // The item waiting for the confirm, -1 for none.
    int pending() const { return pending_; }
    void Choose(int index) { Choose(Skins(), index); }
    void ChooseBackdrop(int index) { Choose(Backdrops(), index); }
    void Confirm();
    void Cancel();

private:
    void Refresh();
    void Close();
    void Choose(CoinShop* shop, int index);

    CoinShop* Skins() const;
    CoinShop* Backdrops() const;
    CoinShop* PendingShop() const { return pendingBackdrop_ ? Backdrops() : Skins(); }
    bool pendingBackdrop_ = false;  // whose item `pending_` is
    int pending_ = -1;
    GameState openedFrom_ = GameState::MainMenu;
};
