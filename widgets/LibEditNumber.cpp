/*
 * Instantiates the number template once for int and double, as the header's extern declarations
 * require.
 */
#include "LibEditNumber.h"

template class LibEditNumber<int>;
template class LibEditNumber<double>;
