# The uses that go up the library's layering: the cycles of its design, each
# with its reason. Every other use of a module goes to one added before it
# (imaging/CMakeLists.txt adds them from the bottom up); the configure fails
# on an upward use that is not declared here, and on a declaration that no
# module needs any more.

# The graph: a rendered item's container and a tile reach the transforms and
# images they were rendered from; an operation makes its kernels and the
# kernels read their operation's records; the pixel kernels share the plane
# views of the extension operations; the ICC transforms declare their
# attributes with the file transforms' helpers.
korvel_ima_upward_use(ima_base_layer ima_transform_layer "rendered items and tiles point back into the graph")
korvel_ima_upward_use(ima_color ima_transforms "ICC transforms declare colour-space attributes like the file transforms")
korvel_ima_upward_use(ima_transforms ima_ops "an operation builds its kernels")
korvel_ima_upward_use(ima_ops ima_ext "the adding kernels read through the extension's plane views")
korvel_ima_upward_use(ima_ext orv_pfd "the PFD operation carries the capability's parameter record")

# The colour engine's core: the parameter pack makes a blank operand of any
# capability by name, the engine start makes every processing path and a
# scene keeps the path it runs, the render builder makes the groups of the
# image operations, and the shared helpers, caches and operands read each
# other's records.
korvel_ima_upward_use(orv_ppm orv_paths "the path manager holds processing paths")
korvel_ima_upward_use(orv_cache orv_common "the cache holds parameter files")
korvel_ima_upward_use(orv_parameter_pack orv_h "a pack holds operands")
korvel_ima_upward_use(orv_parameter_pack orv_render "blank operands of the rendering capabilities")
korvel_ima_upward_use(orv_parameter_pack orv_pnr "blank operand of PNR")
korvel_ima_upward_use(orv_parameter_pack orv_pfd "blank operand of PFD")
korvel_ima_upward_use(orv_parameter_pack orv_bbas "blank operand of BBAS")
korvel_ima_upward_use(orv_parameter_pack orv_nra "blank operand of NRA")
korvel_ima_upward_use(orv_parameter_pack orv_dr "blank operands of the defect capabilities")
korvel_ima_upward_use(orv_parameter_pack orv_area "blank operand of the area capability")
korvel_ima_upward_use(orv_parameter_pack orv_asea "blank operand of ASEA")
korvel_ima_upward_use(orv_stub orv_ima_builder "the render builder makes the operations' transform groups")
korvel_ima_upward_use(orv_stub orv_paths "a scene and an order keep their processing path")
korvel_ima_upward_use(orv_stub orv_common "orders and scenes store capabilities")
korvel_ima_upward_use(orv_stub orv_processing_paths "the engine start makes every processing path")
korvel_ima_upward_use(orv_common orv_h "the shared capability helpers print and hold operands")
korvel_ima_upward_use(orv_common orv_sba "histogram smoothing shares scene balance's maths")
korvel_ima_upward_use(orv_h orv_pfd "the Shasta operand carries PFD's parameter record")

# Capabilities and operations: CITRAS, FUGC and the engine's operations
# convert tables with the builder's helper, the builder makes those
# operations; scene balance's entry records take the guest calling
# conventions; flesh runs the skin-region detector, which reads flesh's
# tables.
korvel_ima_upward_use(orv_citras orv_ima_builder "one-dimensional tables converted by the builder's helper")
korvel_ima_upward_use(orv_fugc orv_ima_builder "one-dimensional tables converted by the builder's helper")
korvel_ima_upward_use(ima_orvane_ops orv_ima_builder "one-dimensional tables converted by the builder's helper")
korvel_ima_upward_use(orv_sba ima_guest "the routines' records are declared with the guest calling conventions")
korvel_ima_upward_use(orv_flesh orv_skin_region "the flesh analysis runs the skin-region detector")

# Red-eye: the engine and its utility library share images, work arrays,
# random numbers and TIFF files with every stage of the detection and the
# correction.
korvel_ima_upward_use(orv_redeye orv_redeye_correct "the utility library and the stages share their records")
korvel_ima_upward_use(orv_redeye orv_redeye_detect "the utility library and the stages share their records")
korvel_ima_upward_use(orv_redeye orv_redeye_faces "the utility library and the stages share their records")
korvel_ima_upward_use(orv_redeye orv_redeye_iris "the utility library and the stages share their records")
korvel_ima_upward_use(orv_redeye orv_redeye_pairs "the utility library and the stages share their records")
korvel_ima_upward_use(orv_redeye_detect orv_redeye_driver "the detection writes the driver's debug files")
korvel_ima_upward_use(orv_redeye_pairs orv_redeye_driver "the pair search writes the driver's debug files")

# The paths: the method groups check images with the processing paths'
# helpers, and the colour-negative path classes run the shared roll
# analysis and step seam.
korvel_ima_upward_use(orv_path_methods orv_processing_paths "image checks and path flow helpers")
korvel_ima_upward_use(orv_processing_paths orv_cn_paths "the colour-negative paths run the shared roll analysis")
