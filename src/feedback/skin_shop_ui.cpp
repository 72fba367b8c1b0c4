/*
 * Runs the shop screen for two shops, skins and backdrops, through one set of code. A tap on a
 * card reaches Choose, which wears an owned item or records it in pending_ and asks; Confirm then
 * buys and wears it, and Cancel drops it. The cards and the confirm panel are drawn from pending_
 * and the shops by Refresh, so a change to either has to be followed by a Refresh to show.
 */
#include "feedback/skin_shop_ui.h"

#include <string>

#include "feedback/backdrops.h"
#include "feedback/skin_shop.h"
#include "flow/game_state_manager_base.h"
#include "platform/scene.h"
#include "platform/strings.h"
#include "platform/ui/image.h"

namespace {

// A card without this child, or whose child has no Text, is left as it is.
void SetText(engine::SceneObject& card, const char* child, const std::string& text) {
    if (engine::Transform* found = card.transform().Find(child))
        if (auto* label = found->gameObject().GetComponent<engine::Text>()) label->text = text;
}

std::string Coins(int amount) {
    return engine::Strings::Count("coins", amount);
}

}  // namespace

void ShopUI::Describe(engine::Fields& f) {
    BaseUI::Describe(f);
    f("closeButton", closeButton)("cards", cards)("backdropCards", backdropCards);
    f("confirmPanel", confirmPanel)("question", question);
    f("buyButton", buyButton)("cancelButton", cancelButton)("refusal", refusal);
}

void ShopUI::ApplyEditorDefaults() {
    BaseUI::ApplyEditorDefaults();
    activeState = GameState::Shop;
}

CoinShop* ShopUI::Skins() const {
    return gameObject().scene() ? gameObject().scene()->FindFirst<SkinShop>() : nullptr;
}

CoinShop* ShopUI::Backdrops() const {
    return gameObject().scene() ? gameObject().scene()->FindFirst<BackdropShop>() : nullptr;
}

void ShopUI::Init() {
    if (closeButton) Subscribe(closeButton->onClick.listeners(), [this] { Close(); });
    if (buyButton) Subscribe(buyButton->onClick.listeners(), [this] { Confirm(); });
    if (cancelButton) Subscribe(cancelButton->onClick.listeners(), [this] { Cancel(); });
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (engine::Button* card = cards[i].get())
            Subscribe(card->onClick.listeners(), [this, i] { Choose(static_cast<int>(i)); });
    for (std::size_t i = 0; i < backdropCards.size(); ++i)
        if (engine::Button* card = backdropCards[i].get())
            Subscribe(card->onClick.listeners(), [this, i] { ChooseBackdrop(static_cast<int>(i)); });
    Refresh();
}

void ShopUI::Activate(GameStateChange change) {
    // The shop goes back where it came from; a return from the shop is no opening.
    if (change.to == GameState::Shop && change.from != GameState::Shop)
        openedFrom_ =
            change.from == GameState::LevelComplete ? GameState::LevelComplete : GameState::MainMenu;
    // A question left open on an earlier visit is dropped before the cards are drawn.
    pending_ = -1;
    Refresh();
    BaseUI::Activate(change);
}

void ShopUI::Refresh() {
    // Fills one row of cards from one shop. Cards past the shop's count are hidden: with 8 cards
    // and 6 items, indexes 6 and 7 go. A missing shop hides the whole row, and items beyond the
    // last card are not shown.
    const auto fill = [this](CoinShop* shop, std::vector<engine::Ref<engine::Button>>& row,
                             const std::string& inUse) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (!row[i]) continue;
            engine::SceneObject& card = row[i]->gameObject();
            const int index = static_cast<int>(i);
            const bool exists = shop && index < shop->Count();
            // The question stands alone while it is asked.
            card.SetActive(exists && pending_ < 0);
            if (!exists) continue;
            SetText(card, "Name", shop->Name(index));
            SetText(card, "Status",
                    shop->Chosen() == index ? inUse
                    : shop->Owned(index)    ? engine::Strings::Get("shop.owned")
                                            : Coins(shop->Price(index)));
            if (engine::Transform* swatches = card.transform().Find("Swatches")) {
                const std::vector<engine::ColorRGBA> colours = shop->Swatches(index);
                std::size_t next = 0;
                // `next` advances only on children that have an Image, so other children cost no
                // colour. Images left over once the colours run out keep the colour they had.
                for (const auto& swatch : swatches->gameObject().children())
                    if (auto* image = swatch->GetComponent<engine::Image>(); image && next < colours.size())
                        image->color = colours[next++];
            }
        }
    };
    fill(Skins(), cards, engine::Strings::Get("shop.wearing"));
    fill(Backdrops(), backdropCards, engine::Strings::Get("shop.in_use"));
    // Index 0 is a real item, so only a negative value means that nothing is pending.
    if (confirmPanel) confirmPanel->SetActive(pending_ >= 0);
    if (refusal) refusal->gameObject().SetActive(false);
}

void ShopUI::Choose(CoinShop* shop, int index) {
    if (!shop || index < 0 || index >= shop->Count()) return;
    if (shop->Owned(index)) {
        shop->Wear(index);
        // Clears any pending item and redraws, which moves the in-use text to the new card.
        Cancel();
        return;
    }
    pending_ = index;
    // The index alone doesn't tell a skin from a backdrop, as both rows count from 0. This flag is
    // what PendingShop goes by, so it must be set together with pending_.
    pendingBackdrop_ = shop == Backdrops();
    Refresh();
    if (question)
        question->text = engine::Strings::Format("shop.question", shop->Name(index), Coins(shop->Price(index)));
}

void ShopUI::Confirm() {
    CoinShop* shop = PendingShop();
    if (!shop || pending_ < 0) return;
    const CoinShop::Purchase result = shop->Buy(pending_);
    // The question stays open under the refusal, so the player can try again or cancel. Returning
    // here matters, because Cancel calls Refresh, which would hide the refusal at once.
    if (result == CoinShop::Purchase::NotEnoughCoins) {
        if (refusal) {
            const int coins = shop->coinsTotal ? shop->coinsTotal->Value() : 0;
            refusal->text = engine::Strings::Format("coins.refusal", Coins(shop->Price(pending_)),
                                                    engine::Strings::Number(coins));
            refusal->gameObject().SetActive(true);
        }
        return;
    }
    // An item found to be owned already is worn just like one newly bought. With any other result
    // the question closes and nothing is put on.
    if (result == CoinShop::Purchase::Bought || result == CoinShop::Purchase::AlreadyOwned)
        shop->Wear(pending_);
    Cancel();
}

void ShopUI::Cancel() {
    pending_ = -1;
    Refresh();
}

void ShopUI::Close() {
    // Drops the question while the shop is still the current screen, then goes back to the state
    // Activate remembered. Without a state manager only the question closes.
    Cancel();
    if (GameStateManagerBase* states = GameStateManagerBase::Instance()) states->SetGameState(openedFrom_);
}
