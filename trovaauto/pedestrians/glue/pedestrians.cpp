// @snippet region-cast
// A region's IPedestrianPathRegionBase part lies where the region's virtual
// base table says: the conversion finds it, for host regions and Python
// subclasses alike.
static void *castPedestrianRegion(void *object, SbkObjectType *target)
{
    auto *region = static_cast<::IPedestrianRegion *>(object);
    if (reinterpret_cast<PyTypeObject *>(target) == Shiboken::SbkType<::IPedestrianPathRegionBase>())
        return static_cast<::IPedestrianPathRegionBase *>(region);
    return region;
}
// @snippet region-cast

// @snippet region-cast-registration
Shiboken::ObjectType::setCastFunction(_Sbk_IPedestrianRegion_Type, &castPedestrianRegion);
// @snippet region-cast-registration
