/*
 * Holds three fixed tables of metadata key names and hands them out together as one read-only
 * object. The names stand in the constructor's member initializers, so nothing is loaded at run
 * time and the contents do not depend on an image, a file or the caller. A request goes through
 * the accessor to the holder, which has the tables built when they are first needed. After that
 * nothing here adds or removes a key, and the accessor's const reference keeps callers from doing
 * so. A new key therefore belongs in the initializer of each list that is to carry it.
 */
#include "imaPersistKeyLists.h"

#include "DroskProcessWide.h"

namespace ima_persist_key_lists {

// This is the holder, not the tables: the constructor below, with its well over a hundred strings,
// runs when get first needs the object, not merely because the program starts. The variable is not
// const and so has external linkage; the named namespace is what keeps a name as common as lists
// from clashing with another global at link time. Only imaPersistKeyLists uses it in this file,
// and that should stay so, because the accessor is where the object becomes const for everyone
// else.
DroskProcessWide<ImaPersistKeyLists> lists;

}  // namespace ima_persist_key_lists

// Neither exif nor tiff can be made from the other by dropping keys, as three are spelled
// differently: CaptureDevice.CameraOwner.CameraOwner, SceneContent.UserComment.UserComment and
// DigitalProcess.ImageSourceZN in exif are CaptureDevice.CameraOwner, SceneContent.UserComment and
// DigitalProcess.ImageSource.ZN in tiff. The other tiff keys all stand in exif too, which adds
// more, such as the GPS keys and CaptureDevice.FID. A key wanted in both must be written in both.
// The delta initializer has 22 entries for 21 distinct keys; ImageContainer.MetadataNumber is in
// all three lists, ImageContainer.ExifVersion in delta alone.
ImaPersistKeyLists::ImaPersistKeyLists()
    : exif{
        "CaptureConditions.Aperture", "CaptureConditions.Brightness", "CaptureConditions.ExposureBias",
        "CaptureConditions.ExposureIndex", "CaptureConditions.ExposureProgram", "CaptureConditions.ExposureTime",
        "CaptureConditions.Flash.Flash", "CaptureConditions.Flash.Energy", "CaptureConditions.Fnumber",
        "CaptureConditions.FocalLength", "CaptureConditions.LightSource", "CaptureConditions.MaxAperture",
        "CaptureConditions.MeteringMode", "CaptureConditions.PAR", "CaptureConditions.ShutterSpeed",
        "CaptureConditions.SubjectDistance", "CaptureDevice.CFAPattern", "CaptureDevice.CameraOwner.CameraOwner",
        "CaptureDevice.CameraOwner.ZN", "CaptureDevice.FID", "CaptureDevice.FilmCategory", "CaptureDevice.FilmGencode",
        "CaptureDevice.FilmProductCode", "CaptureDevice.FilmSize", "CaptureDevice.FocalPlaneResolutionUnit",
        "CaptureDevice.FocalPlaneXResolution", "CaptureDevice.FocalPlaneYResolution", "CaptureDevice.ISOSpeedRating",
        "CaptureDevice.Make", "CaptureDevice.Model", "CaptureDevice.OECF", "CaptureDevice.Scanner.ModelAndVersion",
        "CaptureDevice.SensingMethod", "CaptureDevice.SerialNumber.Camera", "CaptureDevice.Software",
        "CaptureDevice.SpatialFrequencyResponse", "CaptureDevice.SpectralSensitivity",
        "DigitalProcess.History.SBAExposureRecord", "DigitalProcess.History.SBAInputImageBitDepth",
        "DigitalProcess.History.SBAInputImageColorspace", "DigitalProcess.History.SBARGBShifts",
        "DigitalProcess.History.UserAdjSBARGBShifts", "DigitalProcess.ImageFileChangeDateTime",
        "DigitalProcess.ImageFileCreationDateTime", "DigitalProcess.ImageRotationStatus", "DigitalProcess.ImageSource",
        "DigitalProcess.ImageSourceZN", "DigitalProcess.RollGuid", "DigitalProcess.ScanFrameSequenceNumber",
        "ImageContainer.Orientation", "ImageContainer.PrimaryChromaticities", "ImageContainer.ReferenceBlackWhite",
        "ImageContainer.TransferFunction", "ImageContainer.WhitePoint", "ImageContainer.YCbCrCoefficients",
        "ImageContainer.MetadataNumber", "ImageContainer.SourceImageDirectory", "ImageContainer.SourceImageFileName",
        "ImageContainer.SourceImageVolumeName", "ImageContainer.DisplayXResolution",
        "ImageContainer.DisplayYResolution", "ImageContainer.DisplayResolutionUnit",
        "SceneContent.ImageCaptureDateTime.ImageCaptureDateTime", "SceneContent.ImageDescription",
        "SceneContent.SceneType", "SceneContent.SubjectLocation", "SceneContent.UserComment.UserComment",
        "SceneContent.GroupCaption.UserSelectGroupTitle", "OutputOrder.Information.DealerIDNumber",
        "OutputOrder.Information.VendorOrderNumber", "OutputOrder.Information.EnvelopeNumber",
        "OutputOrder.SimpleRenderInst.FrameNumber", "IntellectualProperty.Copyright",
        "IntellectualProperty.ImageCreator", "IntellectualProperty.Photographer", "CaptureConditions.PrintQuantity",
        "DigitalProcess.History.EditTagArray", "CaptureConditions.Contrast", "CaptureConditions.Saturation",
        "CaptureConditions.Sharpness", "CaptureConditions.WhiteBalance", "CaptureConditions.ExposureMode",
        "CaptureConditions.DigitalZoomRatio", "CaptureConditions.GainControl", "CaptureConditions.SceneCaptureType",
        "CaptureConditions.CustomRendered", "CaptureConditions.FocalLengthIn35mmFilm",
        "CaptureConditions.SubjectDistanceRange", "CaptureConditions.DeviceSettingDescription",
        "CaptureConditions.SubjectArea", "SceneContent.GPS.ProcessingMethod", "SceneContent.GPS.AreaInformation",
        "SceneContent.GPS.DateStamp", "SceneContent.GPS.Differential", "ImageContainer.ImageUniqueID",
        "ImageContainer.CompressedBitsPerPixel", "DigitalProcess.EnhancementPathVersionNumber",
        "DigitalProcess.EnhancementPathUtilized", "DigitalProcess.ImagePrintStatus", "DigitalProcess.ImageState",
        "DigitalProcess.CompletedImageProcessing"},
      tiff{
        "CaptureConditions.Aperture", "CaptureConditions.Brightness", "CaptureConditions.ExposureBias",
        "CaptureConditions.ExposureIndex", "CaptureConditions.ExposureProgram", "CaptureConditions.ExposureTime",
        "CaptureConditions.Flash.Flash", "CaptureConditions.Flash.Energy", "CaptureConditions.Fnumber",
        "CaptureConditions.FocalLength", "CaptureConditions.LightSource", "CaptureConditions.MaxAperture",
        "CaptureConditions.MeteringMode", "CaptureConditions.PAR", "CaptureConditions.ShutterSpeed",
        "CaptureConditions.SubjectDistance", "CaptureDevice.CFAPattern", "CaptureDevice.CameraOwner",
        "CaptureDevice.CameraOwner.ZN", "CaptureDevice.FilmCategory", "CaptureDevice.FilmGencode",
        "CaptureDevice.FilmProductCode", "CaptureDevice.FilmSize", "CaptureDevice.FocalPlaneResolutionUnit",
        "CaptureDevice.FocalPlaneXResolution", "CaptureDevice.FocalPlaneYResolution", "CaptureDevice.ISOSpeedRating",
        "CaptureDevice.Make", "CaptureDevice.Model", "CaptureDevice.OECF", "CaptureDevice.Scanner.ModelAndVersion",
        "CaptureDevice.SensingMethod", "CaptureDevice.SerialNumber.Camera", "CaptureDevice.Software",
        "CaptureDevice.SpatialFrequencyResponse", "CaptureDevice.SpectralSensitivity",
        "DigitalProcess.History.SBAExposureRecord", "DigitalProcess.History.SBAInputImageBitDepth",
        "DigitalProcess.History.SBAInputImageColorspace", "DigitalProcess.ImageFileChangeDateTime",
        "DigitalProcess.ImageFileCreationDateTime", "DigitalProcess.ImageRotationStatus", "DigitalProcess.ImageSource",
        "DigitalProcess.ImageSource.ZN", "DigitalProcess.RollGuid", "DigitalProcess.ScanFrameSequenceNumber",
        "ImageContainer.Orientation", "ImageContainer.PrimaryChromaticities", "ImageContainer.ReferenceBlackWhite",
        "ImageContainer.TransferFunction", "ImageContainer.WhitePoint", "ImageContainer.YCbCrCoefficients",
        "ImageContainer.MetadataNumber", "ImageContainer.SourceImageDirectory", "ImageContainer.SourceImageFileName",
        "ImageContainer.SourceImageVolumeName", "ImageContainer.DisplayXResolution",
        "ImageContainer.DisplayYResolution", "ImageContainer.DisplayResolutionUnit",
        "SceneContent.ImageCaptureDateTime.ImageCaptureDateTime", "SceneContent.ImageDescription",
        "SceneContent.SceneType", "SceneContent.SubjectLocation", "SceneContent.UserComment",
        "SceneContent.GroupCaption.UserSelectGroupTitle", "OutputOrder.Information.DealerIDNumber",
        "OutputOrder.Information.VendorOrderNumber", "OutputOrder.Information.EnvelopeNumber",
        "IntellectualProperty.Copyright", "IntellectualProperty.ImageCreator", "IntellectualProperty.Photographer",
        "DigitalProcess.EnhancementPathVersionNumber", "DigitalProcess.EnhancementPathUtilized",
        "DigitalProcess.ImagePrintStatus", "DigitalProcess.ImageState", "DigitalProcess.CompletedImageProcessing"},
      // The first key stands twice, as the list has always been registered.
      delta{
        "DigitalProcess.DeltaImage.ERIMM.Version", "DigitalProcess.DeltaImage.ERIMM.DataSize",
        "DigitalProcess.DeltaImage.ERIMM.NonLinearLUT", "DigitalProcess.DeltaImage.ERIMM.InvExtndLUT",
        "DigitalProcess.DeltaImage.ERIMM.Delta8to12LUT", "DigitalProcess.DeltaImage.ERIMM.Version",
        "DigitalProcess.DeltaImage.MatchingValidityKey", "DigitalProcess.DeltaImage.ERIMM.InverseMatrix",
        "DigitalProcess.DeltaImage.ERIMM.Data", "DigitalProcess.DeltaImage.ERIMM.QualityFactor",
        "DigitalProcess.DeltaImage.ERIMM.Chroma1Qtable", "DigitalProcess.DeltaImage.ERIMM.Chroma2Qtable",
        "DigitalProcess.DeltaImage.ERIMM.LuminQTable", "DigitalProcess.DeltaImage.ERIMM.Delta12to8LUT",
        "DigitalProcess.DeltaImage.ERIMM.DeltaShift", "DigitalProcess.DeltaImage.ERIMM.ForwardMatrix",
        "DigitalProcess.DeltaImage.ERIMM.FwdExtndLUT", "DigitalProcess.DeltaImage.ERIMM.Precision",
        "DigitalProcess.DeltaImage.ERIMM.RenderingLUT", "DigitalProcess.DeltaImage.ERIMM.Significance",
        "ImageContainer.MetadataNumber", "ImageContainer.ExifVersion"} {
}

// Callers pick a list by member, as in imaPersistKeyLists().tiff; there is no lookup by a name
// such as "tiff_persist" here, and no result that stands for a missing list. Bind the member to a
// const reference: a plain auto variable would copy-construct another PmtKeyList. Code that needs
// a different set of keys has to start from such a copy, since the reference returned here is
// const and the same tables serve the other callers. The first call also bears the cost of
// building all three lists, even when the caller wants just one of them.
const ImaPersistKeyLists &imaPersistKeyLists() { return ima_persist_key_lists::lists.get(); }
