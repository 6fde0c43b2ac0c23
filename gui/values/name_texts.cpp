// The name labels of nations, provinces, commodities and religions.
#include "gui/values/name_texts.hpp"

#include "core/state.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/locales.hpp"
#include "text/names.hpp"

namespace ui {

namespace {
std::string plain(sys::state const& state, dcon::text_key key) {
	// A record without a name key gives an empty label instead of a lookup with a null key.
	return key ? text::key_to_plain_string(state, key) : std::string();
}
} // namespace

void nation_name_text::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	auto const& c = state.container;
	made_from now;
	// For an invalid nation the other members keep their defaults, so two invalid nations compare
	// equal and the empty text is set only once.
	now.valid = c.nation_is_valid(n);
	if(now.valid) {
		now.identity = c.identity_holder_of_nation(n);
		now.government = c.nation.government_type[n];
		now.texts = text::current_text_stamp(state);
	}
	// The made flag forces the first text to be set: for an invalid nation, now equals the default
	// shown, and the comparison alone would skip it.
	if(made && now == shown)
		return;
	shown = now;
	made = true;
	set_text(state, now.valid ? plain(state, text::get_name(state, n)) : std::string());
}
void province_name_text::on_update(sys::state& state) {
	auto const p = query_up<dcon::province_id>(state, parent);
	// Set again at each update, with no cached comparison like the one for nations; an invalid
	// province gives an empty label.
	set_text(state, state.container.province_is_valid(p) ? plain(state, state.container.province.name[p]) : std::string());
}
void commodity_name_text::on_update(sys::state& state) {
	auto const k = query_up<dcon::commodity_id>(state, parent);
	set_text(state, state.container.commodity_is_valid(k) ? plain(state, state.container.commodity.name[k]) : std::string());
}
void religion_name_text::on_update(sys::state& state) {
	auto const r = query_up<dcon::religion_id>(state, parent);
	set_text(state, state.container.religion_is_valid(r) ? plain(state, state.container.religion.name[r]) : std::string());
}

} // namespace ui
