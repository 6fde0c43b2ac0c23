// The province's rally point buttons: they switch where the player's new armies or navies gather.
#include "commands/economy.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/province/province_panels.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// Naval selects the flag that is read, the kind of rally point the command sets, and whether a
// coast is required; the rest is common to both buttons.
template<bool Naval>
class province_rally_button : public button {
public:
	void on_update(sys::state& s) override {
		auto const p = query_up<dcon::province_id>(s, parent);
		frame = p && is_set(s, p) ? 1 : 0;
		// Testing local_player_nation first keeps a player without a nation from matching an
		// unowned province, null against null.
		bool const owned = p && s.local_player_nation && s.container.province_ownership.nation[p] == s.local_player_nation;
		// A null province makes owned false, so the coast flag is never read with a null id.
		disabled = !owned || (Naval && !s.container.province.is_coast.get(p));
	}
	void button_action(sys::state& s) override {
		auto const p = query_up<dcon::province_id>(s, parent);
		// Sends the wanted setting, the opposite of the current flag, and not a bare "toggle". The
		// frame is left alone here; on_update sets it from the province's flag.
		if(p)
			command::post::set_rally_point(s, s.local_player_nation, p, Naval, !is_set(s, p));
	}
	// The text does not depend on the province, so it need not be rebuilt after updates.
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(s, contents, "rally_point_enable_info");
		text::add_key_name_line(s, contents, "bramo_merge_rally_point_why");
	}

private:
	static bool is_set(sys::state const& s, dcon::province_id p) {
		return Naval ? s.container.province.naval_rally_point.get(p) : s.container.province.land_rally_point.get(p);
	}
};

} // namespace

owned_element make_rally_point_child(sys::state& s, std::string_view name, element_definition_id id) {
	if(name == "rallypoint_checkbox")
		return make_element<province_rally_button<false>>(s, id);
	if(name == "rallypoint_checkbox_naval")
		return make_element<province_rally_button<true>>(s, id);
	if(name == "rallypoint_merge_checkbox" || name == "rallypoint_merge_checkbox_naval" || name == "rallypoint_merge_icon"
			|| name == "rallypoint_merge_icon_naval")
		return make_element<invisible_element>(s, id);
	return nullptr;
}

} // namespace ui
