#include "feedback/skin_shop_ui.h"

#include <string>

#include "feedback/skin_shop.h"
#include "flow/game_state_manager_base.h"
#include "platform/scene.h"
#include "platform/strings.h"
#include "platform/ui/image.h"

namespace {

void SetText(engine::SceneObject& card, const char* child, const std::string& text) {
    if (engine::Transform* found = card.transform().Find(child))
        if (auto* label = found->gameObject().GetComponent<engine::Text>()) label->text = text;
}

std::string Coins(int amount) {
    return engine::Strings::Count("coins", amount);
}

void ChangeState(GameState state) {
    if (GameStateManagerBase* states = GameStateManagerBase::Instance()) states->SetGameState(state);
}

}  // namespace

void ShopUI::Describe(engine::Fields& f) {
    BaseUI::Describe(f);
    f("closeButton", closeButton)("cards", cards)("confirmPanel", confirmPanel)("question", question);
    f("buyButton", buyButton)("cancelButton", cancelButton)("refusal", refusal);
}

void ShopUI::ApplyEditorDefaults() {
    BaseUI::ApplyEditorDefaults();
    activeState = GameState::Shop;
}

SkinShop* ShopUI::Shop() const {
    return gameObject().scene() ? gameObject().scene()->FindFirst<SkinShop>() : nullptr;
}

void ShopUI::Init() {
    if (closeButton) Subscribe(closeButton->onClick.listeners(), [this] { Close(); });
    if (buyButton) Subscribe(buyButton->onClick.listeners(), [this] { Confirm(); });
    if (cancelButton) Subscribe(cancelButton->onClick.listeners(), [this] { Cancel(); });
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (engine::Button* card = cards[i].get())
            Subscribe(card->onClick.listeners(), [this, i] { Choose(static_cast<int>(i)); });
    Refresh();
}

void ShopUI::Activate(GameStateChange change) {
    pending_ = -1;
    Refresh();
    BaseUI::Activate(change);
}

void ShopUI::Refresh() {
    SkinShop* shop = Shop();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        engine::SceneObject& card = cards[i]->gameObject();
        const int index = static_cast<int>(i);
        const bool exists = shop && index < shop->Count();
        // The question stands alone while it is asked.
        card.SetActive(exists && pending_ < 0);
        if (!exists) continue;
        const BallSkin& skin = shop->skins->skins[i];
        SetText(card, "Name", skin.name);
        SetText(card, "Status",
                shop->Chosen() == index ? engine::Strings::Get("shop.wearing")
                : shop->Owned(index)    ? engine::Strings::Get("shop.owned")
                                        : Coins(skin.price));
        if (engine::Transform* swatches = card.transform().Find("Swatches")) {
            std::size_t value = 0;
            for (const auto& swatch : swatches->gameObject().children())
                if (auto* image = swatch->GetComponent<engine::Image>(); image && value < skin.values.size())
                    image->color = skin.values[value++].body;
        }
    }
    if (confirmPanel) confirmPanel->SetActive(pending_ >= 0);
    if (refusal) refusal->gameObject().SetActive(false);
}

void ShopUI::Choose(int index) {
    SkinShop* shop = Shop();
    if (!shop || index < 0 || index >= shop->Count()) return;
    if (shop->Owned(index)) {
        shop->Wear(index);
        pending_ = -1;
        Refresh();
        return;
    }
    pending_ = index;
    Refresh();
    const BallSkin& skin = shop->skins->skins[static_cast<std::size_t>(index)];
    if (question) question->text = engine::Strings::Format("shop.question", skin.name, Coins(skin.price));
}

void ShopUI::Confirm() {
    SkinShop* shop = Shop();
    if (!shop || pending_ < 0) return;
    const SkinShop::Purchase result = shop->Buy(pending_);
    if (result == SkinShop::Purchase::NotEnoughCoins) {
        if (refusal) {
            const int price = shop->skins->skins[static_cast<std::size_t>(pending_)].price;
            const int coins = shop->coinsTotal ? shop->coinsTotal->Value() : 0;
            refusal->text =
                engine::Strings::Format("coins.refusal", Coins(price), engine::Strings::Number(coins));
            refusal->gameObject().SetActive(true);
        }
        return;
    }
    if (result == SkinShop::Purchase::Bought || result == SkinShop::Purchase::AlreadyOwned)
        shop->Wear(pending_);
    pending_ = -1;
    Refresh();
}

void ShopUI::Cancel() {
    pending_ = -1;
    Refresh();
}

void ShopUI::Close() {
    pending_ = -1;
    ChangeState(GameState::MainMenu);
}
