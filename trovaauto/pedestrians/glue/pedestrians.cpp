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

// @snippet size-dot-to-python
// A host's size dot is of a class no binding knows, with no meta-object of
// its own: PySide's lookup by class name would make it a plain QObject. Such
// a dot gets the most derived type that type discovery finds for it.
static PyObject *sizeDotToPython(const void *cppIn)
{
    auto *dot = reinterpret_cast<::IHelpModifyPedestrianRegionSizeDotItem *>(const_cast<void *>(cppIn));
    auto *dotType = Shiboken::SbkType<::IHelpModifyPedestrianRegionSizeDotItem>();
    if (dot && !Shiboken::BindingManager::instance().hasWrapper(dot)
        && !Shiboken::Conversions::getConverter(typeid(*dot).name())) {
        return Shiboken::Object::newObject(reinterpret_cast<SbkObjectType *>(dotType), dot, false, false, nullptr);
    }
    return PySide::getWrapperForQObject(dot, reinterpret_cast<SbkObjectType *>(dotType));
}
// @snippet size-dot-to-python

// @snippet size-dot-to-python-registration
Shiboken::Conversions::setCppPointerToPythonFunction(converter, &sizeDotToPython);
// @snippet size-dot-to-python-registration
