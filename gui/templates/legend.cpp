// The legend rows' texts.
#include "gui/templates/legend.hpp"

#include "text/formats.hpp"
#include "text/names.hpp"

namespace ui {

std::string legend_share_text(float share) {
	return text::format_percentage(share, 1);
}

std::string legend_name(sys::state const& state, dcon::text_key name) {
	return text::key_to_plain_string(state, name);
}

void party_name_text::on_update(sys::state& state) {
	auto const party = query_up<dcon::political_party_id>(state, parent);
	// The name column is indexed only with a party that is set; without one, a default key goes
	// through the same lookup, so the previous text is still replaced.
	set_text(state, legend_name(state, party ? state.container.political_party.name[party] : dcon::text_key{}));
}

} // namespace ui
