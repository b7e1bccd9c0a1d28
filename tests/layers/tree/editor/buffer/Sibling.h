// A header of the buffer layer, for its files to include.
#pragma once
