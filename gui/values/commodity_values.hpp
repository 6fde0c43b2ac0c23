// Texts of a commodity that its ancestors answer: its world price (its name is the name label of
// name_texts.hpp).
#pragma once

#include "gui/elements/texts.hpp"
#include "gui/values/name_texts.hpp"

namespace ui {

// The good's current price as money; an empty text for no good.
class commodity_price_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

} // namespace ui
