// The moon's fields by name, for its balance rows and its saved-field rows.
#include "moon/moon_auto_egg.h"

namespace moon {

// Gives the class once, so that a row below needs only the member's name.
#define F(member) STAGE_FIELD(MoonAutoEgg, member)

// The constructor calls this while it prepares the arguments of its base class, before any member
// exists. That works because the function is static and touches no object; the constructor then
// binds the list to the new instance.
const stage::FieldList<MoonAutoEgg>& MoonAutoEgg::fields() {
    // Built on the first call and shared by every later one, so it must stay the same for all
    // instances. A member without a row here cannot be found by name through this list.
    static const stage::FieldList<MoonAutoEgg> list = {
        // Currencies and what production pays
        F(egg),
        F(pureegg),
        F(eggmiktar),
        F(otoeggbekle),
        F(tiklatmiktar),
        F(pureeggmiktar),
        F(pureeggbekle),
        F(otopegg),
        F(otopureegg),
        // Levels and prices
        F(chicklvl),
        F(cracklvl),
        F(tapplvl),
        F(pureegglvl),
        F(reactorlvl),
        F(shiplvl),
        F(lightlvl),
        F(adlightlvl),
        F(antennalvl),
        F(serverlvl),
        F(fuellvl),
        F(antenlvl),
        F(chickpricestring),
        F(crackpricestring),
        F(tapppricestring),
        F(pureeggpricestring),
        F(reactorpricestring),
        F(lightpricestring),
        F(adlightpricestring),
        F(antennapricestring),
        F(serverpricestring),
        F(fuelpricestring),
        F(antenpricestring),
        // Next-purchase texts
        F(chickkMiktar),
        F(chickkBekleme),
        F(egggMiktar),
        F(tappMiktar),
        F(peggMiktar),
        F(peggBekleme),
        F(reactorMiktar),
        F(lightMiktar),
        F(adLightMiktar),
        F(antennaMiktar),
        F(serverMiktar),
        F(fuelMiktar),
        F(BaseMiktar),
        // Game state
        F(rebirthCarpan),
        F(moon),
        F(MoonCloud),
        F(dil),
        F(tutstarter),
        F(reklamdeger),
        F(saver),
        F(cloudsave),
    };
    // The reference stays valid after the return because the list is static.
    return list;
}

#undef F

}  // namespace moon
