// Parser of the stream bit table.
#include "bits_table.hpp"

#include <charconv>
#include <fstream>
#include <sstream>

namespace stream_gen {

// Reads the whole file and hands its text to read_bits_text, so both entry points report problems
// in the same form. An unopenable file gives one error and no rows. Callers must look at the
// errors rather than the rows, because a faulty line can still yield a row.
std::vector<bit_row> read_bits_table(std::string const& path, std::vector<std::string>& errors) {
	std::ifstream in(path, std::ios::binary);
	if(!in) {
		errors.push_back(path + ": cannot be opened");
		return {};
	}
	std::stringstream text;
	text << in.rdbuf();
	return read_bits_text(path, text.str(), errors);
}

std::vector<bit_row> read_bits_text(std::string const& path, std::string const& table, std::vector<std::string>& errors) {
	std::vector<bit_row> rows;
	std::istringstream in(table);
	std::string text;
	int line_no = 0;
	while(std::getline(in, text)) {
		++line_no;
		if(text.empty() || text[0] == '#')
			continue;
		std::istringstream fields(text);
		std::string bit, object, property, masks, flag;
		fields >> bit >> object >> property >> masks;
		auto where = path + ":" + std::to_string(line_no) + ": ";
		// Masks come fourth, so an empty one means a field is missing. No row is added, so later
		// rows fail the gap check too.
		if(masks.empty()) {
			errors.push_back(where + "expected bit, name, property and masks");
			continue;
		}
		bit_row r;
		r.line = line_no;
		// The whole field must be digits: "12x" parses as 12 but stops at the x and is rejected.
		auto parsed = std::from_chars(bit.data(), bit.data() + bit.size(), r.bit);
		if(parsed.ec != std::errc() || parsed.ptr != bit.data() + bit.size()) {
			errors.push_back(where + "bit '" + bit + "' is not a number");
			r.bit = uint32_t(rows.size()); // keeps the rows after it from being reported as gaps
		}
		r.object = object;
		r.property = property;
		if(masks != "-") {
			std::istringstream ms(masks);
			std::string m;
			while(std::getline(ms, m, ',')) {
				if(m == "scenario")
					r.scenario = true;
				else if(m == "save")
					r.save = true;
				else if(m == "unsaved")
					r.unsaved = true;
				else
					errors.push_back(where + "unknown mask " + m);
			}
		}
		while(fields >> flag) {
			if(flag == "handle")
				r.handle = true;
			else
				errors.push_back(where + "unknown flag " + flag);
		}
		// Row n must hold bit n, so the third row needs bit 2; a repeated bit is reported here
		// too.
		if(r.bit != rows.size())
			errors.push_back(where + "bits must run from 0 without gaps");
		rows.push_back(std::move(r));
	}
	return rows;
}

} // namespace stream_gen
