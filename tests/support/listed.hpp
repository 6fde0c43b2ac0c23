// A failure message's list: each line of a container on a line of its own, indented.
#pragma once

#include <string>

namespace test_support {

template<typename Lines>
std::string listed(Lines const& lines) {
	std::string out;
	for(auto const& l : lines)
		out += "\n  " + std::string(l);
	return out;
}

} // namespace test_support
