#pragma once
// The plant every trace test works on, on top of the R20 tests' plant (plant.h), worked out by
// hand. Slaughter day kS (2024-05-01), production day kD (2024-05-06); company 1, line 10
// (SIF 4321), plant SIF 1234; received goods come from SIF 9999.
//
// Carcasses: A (kill number 7, slaughter lot 1), B (8, lot 1), C (9, no slaughter lot).
//
// Order 100 (certificate "C-100"), 240 kg in:
//   A traseiro 120 kg, B traseiro 100 kg, a piece without carcass 20 kg;
//   boxes 1 (PICANHA, 10 pcs, 60 kg, kD) and 2 (PICANHA, 8 pcs, 48 kg, kD) for sales order 1
//   (UE, ALEMANHA), box 3 (COSTELA, 5 pcs, 30 kg, kD + 1) for sales order 3 (no destination);
//   138 kg out, two production days.
// Order 101 (no certificate), 240 kg in:
//   A dianteiro 80 kg, C dianteiro 100 kg, a received quarter 60 kg (SIF 9999);
//   box 4 (ACEM, 20 pcs, 150 kg, kD) for sales order 2 (CN, CHINA), box 5 (FIGADO, 2 pcs, 10 kg)
//   without sales order; 160 kg out, two slaughter SIFs (1234 and 9999).
// Order 200 of company 2 (line 20): A's other traseiro 50 kg, box 20 (40 kg) for sales order 1.
// User "SO_UM" sees company 1 only; the fixture's user sees both.

#include "tests/r20_request/plant.h"

namespace testsupport {

struct TracePlant {
    Plant plant;
    int aTraseiro = 0, aDianteiro = 0, bTraseiro = 0, withoutCarcass = 0;
    int cDianteiro = 0, received = 0, aCompany2 = 0;

    TracePlant();
    // Connected as the user who sees company 1 only.
    db::Connection &companyOneUser();
};

} // namespace testsupport
