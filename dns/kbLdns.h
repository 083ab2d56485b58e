#pragma once
// ldns's headers define true and false as macros (1 and 0) unless stdbool.h said first that
// the compiler has them; C++ code that includes ldns includes it through here.
#include <stdbool.h>

#include <ldns/ldns.h>
