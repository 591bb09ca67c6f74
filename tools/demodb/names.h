#pragma once

#include "rng.h"

#include <QString>

namespace demodb
{

// Plausible names for the parties of a meat packer in central Brazil.
QString customerName(Rng& rng);
QString importerName(Rng& rng);
QString supplierName(Rng& rng);
QString producerName(Rng& rng);
QString carrierName(Rng& rng);
QString personName(Rng& rng);

} // namespace demodb
