// The legend rows of the distribution charts: a colour swatch, the key's name and its share, one
// row class per key type, made by a list of legend entries.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/piechart.hpp"

namespace ui {

// The share as a percentage with one decimal: "12.5%".
std::string legend_share_text(float share);
// The localised name of the key.
std::string legend_name(sys::state const& state, dcon::text_key name);

// Shows the name of the party its ancestors answer.
class party_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

// The swatch: its sprite tinted with the colour of the key its ancestors answer.
template<typename Key>
class legend_color : public tinted_image {
public:
	void on_update(sys::state& state) override {
		uint32_t const c = piechart_color(state, query_up<Key>(state, parent));
		red = uint8_t(c & 0xFF);
		green = uint8_t((c >> 8) & 0xFF);
		blue = uint8_t((c >> 16) & 0xFF);
	}
};

// The name of the key its ancestors answer.
template<typename Key>
class legend_title : public simple_text {
public:
	void on_update(sys::state& state) override {
		set_text(state, legend_name(state, piechart_name(state, query_up<Key>(state, parent))));
	}
};

template<typename Key>
class pop_legend_item : public window {
public:
	Key key{};
	float share = 0.0f;
	simple_text* value_text = nullptr;

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		if(name == "legend_color")
			return make_element<legend_color<Key>>(state, id);
		if(name == "legend_title") {
			if constexpr(std::is_same_v<Key, dcon::political_party_id>)
				return make_element<party_name_text>(state, id);
			else
				return make_element<legend_title<Key>>(state, id);
		}
		if(name == "legend_value") {
			auto made = make_element<simple_text>(state, id);
			value_text = made.get();
			return made;
		}
		return nullptr;
	}

	message_result on_message(sys::state& state, typed_payload& payload) override {
		if(answer(payload, Key(key))
				|| answer(payload, legend_entry<Key>{key, share}))
			return message_result::consumed;
		if(auto* fresh = payload.get<new_row_content<legend_entry<Key>>>()) {
			key = fresh->item.key;
			share = fresh->item.share;
			dispatch_update(state);
			return message_result::consumed;
		}
		return message_result::unseen;
	}

	void on_update(sys::state& state) override {
		if(value_text)
			value_text->set_text(state, legend_share_text(share));
	}
};

} // namespace ui
