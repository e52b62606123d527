// The farm's fields by name, for its balance rows and its saved-field rows.
#include "farm/auto_egg.h"

namespace farm {

// Supplies the class argument, so a row below gives just the member; undefined again after the
// function to keep the short name local.
#define F(member) STAGE_FIELD(AutoEgg, member)

// The list describes members of the class, not of one object, so it can be had before an AutoEgg
// exists and is tied to one with bind(*this). Names are case-sensitive: eggmiktar under the
// currencies and eggMiktar under the texts are two different members, so check the case when
// adding a row.
const stage::FieldList<AutoEgg>& AutoEgg::fields() {
    // Built once, on the first call; later calls return the same list, so the reference stays
    // valid.
    static const stage::FieldList<AutoEgg> list = {
        // Currencies and what production pays
        F(egg),
        F(goldegg),
        F(eggmiktar),
        F(beklemesuresi),
        F(taptoplam),
        F(goldeggmiktar),
        F(goldbeklemesuresi),
        F(OtoEgg),
        F(GoldOtoEgg),
        // Ladders
        F(tavuklvl),
        F(egglvl),
        F(taplvl),
        F(foragelvl),
        F(priceint),
        F(priceegg),
        F(tappricestring),
        F(priceforagestring),
        // Shop
        F(haylvl),
        F(shovellvl),
        F(broomlvl),
        F(barrellvl),
        F(eggdeclvl),
        F(treelvl),
        F(fertilizerlvl),
        F(lanternlvl),
        F(haypricestring),
        F(shovelpricestring),
        F(broompricestring),
        F(barrelpricestring),
        F(eggdecpricestring),
        F(treepricestring),
        F(fertilizerpricestring),
        F(lanternpricestring),
        // Next-purchase texts
        F(chickmiktar),
        F(chickbekleme),
        F(eggMiktar),
        F(tapMiktar),
        F(goldMiktar),
        F(goldBekleme),
        F(treeMiktar),
        F(hayMiktar),
        F(shovelMiktar),
        F(broomMiktar),
        F(barrelMiktar),
        F(eggdecMiktar),
        F(eggdecMiktartap),
        F(fertMiktar),
        F(lanternMiktar),
        // Game state
        F(rebirthCarpan),
        F(moon),
        F(dil),
        F(tutstarter),
        F(reklamdeger),
        F(saver),
        F(cloudsave),
    };
    return list;
}

#undef F

}  // namespace farm
