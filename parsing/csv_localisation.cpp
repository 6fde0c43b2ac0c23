// Localisation CSV lines: field splitting and the two line readers.
#include "parsing/csv_localisation.hpp"

namespace parsers {

char const* split_localisation_fields(char const* pos, char const* end, localisation_fields& fields) noexcept {
	for(auto& f : fields) {
		char const* start = pos;
		while(pos < end && *pos != ';' && *pos != '\r' && *pos != '\n')
			++pos;
		f = std::string_view(start, size_t(pos - start));
		if(pos < end && *pos == ';')
			++pos;
	}
	return pos;
}

} // namespace parsers
