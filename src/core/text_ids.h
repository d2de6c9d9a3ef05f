#pragma once

namespace lw {

// Catalogue indices that the logic composes or shows itself. A window's own
// captions and hints stay in that window's text table, beside the control
// they name.
namespace text_id {
// No text: a control without a caption or without a hint.
inline constexpr int kNone = -1;
// Main window
inline constexpr int kNoConfigurationOpen = 9;
inline constexpr int kNoConfigurationHint = 10;
inline constexpr int kConfigurationOpened = 11;
inline constexpr int kMsgProjectNotValid = 18;
inline constexpr int kNewVersionLink = 19;
// About, opened from the main window's information button
inline constexpr int kAboutTitle = 27;
inline constexpr int kAboutSoftwareCode = 28;
inline constexpr int kAboutVersion = 29;
inline constexpr int kAboutDocumentCode = 30;
inline constexpr int kAboutLanguageVersion = 31;
// New configuration
inline constexpr int kMsgNameNotValid = 105;
inline constexpr int kMsgNameFolderExists = 106;
inline constexpr int kMsgNameEmpty = 107;
// Configurations from a sheet
inline constexpr int kSheetStatusNew = 239;
inline constexpr int kSheetStatusReplaces = 240;
inline constexpr int kSheetStatusProblem = 241;
inline constexpr int kSheetPickTitle = 247;
inline constexpr int kSheetNoPlan = 248;
inline constexpr int kSheetReady = 249;
inline constexpr int kSheetRefused = 250;
inline constexpr int kSheetMade = 251;
inline constexpr int kSheetStopped = 252;
inline constexpr int kSheetNoNotes = 253;
inline constexpr int kSheetClose = 254;
inline constexpr int kSheetStoppedByUser = 258;
// Software options
inline constexpr int kSelectedLanguage = 304;
inline constexpr int kPageCounterPrefix = 305;
inline constexpr int kPageCounterSeparator = 306;
inline constexpr int kNewVersionAvailable = 314;
inline constexpr int kNoUpdateAvailable = 315;
inline constexpr int kAskChangeLanguageFrom = 316;
inline constexpr int kAskChangeLanguageTo = 317;
inline constexpr int kAskChangeLanguageEnd = 318;
// DMX default values
inline constexpr int kMsgDmxErrorRow = 507;
inline constexpr int kMsgDmxValueRange = 508;
inline constexpr int kDmxImportCsv = 513;
inline constexpr int kDmxExportCsv = 514;
inline constexpr int kDmxCsvFilter = 530;
inline constexpr int kDmxAllFilesFilter = 531;
inline constexpr int kDmxImportSummary = 532;
inline constexpr int kDmxDiscardChanges = 534;
inline constexpr int kDmxNotAValue = 533; // the range of a value, where one is out of it
inline constexpr int kDmxFillPrompt = 526;
inline constexpr int kMsgDmxNotALevel = 527;
inline constexpr int kMsgDmxRampTooShort = 528;
inline constexpr int kMsgDmxRampEnd = 529;
inline constexpr int kMsgDmxMnemonicTooLong = 535;   // %1 the channel, %2 the most characters
inline constexpr int kMsgDmxMnemonicCharacter = 536; // %1 the channel, %2 the character
// Update Device
inline constexpr int kMsgDeviceNotFound = 836;
inline constexpr int kMsgCheckIpAddress = 837;
// Set Communication: the three group captions
inline constexpr int kGroupDmx = 1006;
inline constexpr int kGroupModbusSlave = 1079;
inline constexpr int kGroupEthernet = 1094;
// Set Communication: the addressing notes under the Ethernet group
inline constexpr int kNotesHeading = 1171;
inline constexpr int kNoteSharedAddress = 1172;
inline constexpr int kNoteNetworkAddress = 1173;
inline constexpr int kNoteBroadcastAddress = 1174;
inline constexpr int kNoteGatewayOutsideSubnet = 1175;
inline constexpr int kNoteMaskNotContiguous = 1176;
// Update Device: the change preview and the record of what was sent
inline constexpr int kPreviewHeading = 1200;
inline constexpr int kPreviewFirstUpdate = 1201;
inline constexpr int kPreviewNoChange = 1202;
inline constexpr int kPreviewChannelsChanged = 1203;
inline constexpr int kPreviewChannel = 1204;
inline constexpr int kPreviewMoreChannels = 1205;
inline constexpr int kFlagOn = 1206;
inline constexpr int kFlagOff = 1207;
inline constexpr int kPreviewChecksum = 1208;
inline constexpr int kPreviewNotCompared = 1209;
inline constexpr int kMsgUpdateLogNotWritten = 1210;
inline constexpr int kMsgSentImageNotKept = 1211;
inline constexpr int kPreviewLastAttemptFailed = 1280;
inline constexpr int kPreviewNothingSentYet = 1281;
inline constexpr int kPreviewChange = 1361; // %1 the field or channel, %2 before, %3 after
// Update Device: the configuration's own address beside the address fields
inline constexpr int kOwnAddress = 1282;
inline constexpr int kDeviceMovesToOwnAddress = 1283;

// Column and field labels the commissioning sheet borrows from the windows.
inline constexpr int kDmxChannelColumn = 504;
inline constexpr int kDmxValueColumn = 505;
inline constexpr int kDmxMnemonicColumn = 506;
inline constexpr int kUpdateReadBackLabel = 818;
inline constexpr int kUpdateBothOption = 815;
inline constexpr int kUpdateFirmwareOption = 816;
inline constexpr int kUpdateConfigurationOption = 817;

// The line test: a port that can't be opened, how a request ended, the
// exception replies' meanings by code.
inline constexpr int kLinePortMissing = 1177;
inline constexpr int kLinePortBusy = 1178;
inline constexpr int kLinePortNoPermissionGroup = 1179;
inline constexpr int kLinePortNoPermission = 1180;
inline constexpr int kLinePortNotOpened = 1181;
inline constexpr int kLineTimeout = 1182;
inline constexpr int kLineExceptionReply = 1183;
inline constexpr int kLineIllegalFunction = 1184;
inline constexpr int kLineIllegalDataAddress = 1185;
inline constexpr int kLineIllegalDataValue = 1186;
inline constexpr int kLineSlaveDeviceFailure = 1187;
inline constexpr int kLineAcknowledge = 1188;
inline constexpr int kLineSlaveDeviceBusy = 1189;
inline constexpr int kLineMemoryParityError = 1190;
inline constexpr int kLineGatewayPathUnavailable = 1191;
inline constexpr int kLineGatewayTargetSilent = 1192;
inline constexpr int kLineUnknownException = 1193;
inline constexpr int kLineBadCrc = 1194;
inline constexpr int kLineGarbled = 1195;
inline constexpr int kLineAnswered = 1196;
// The line test's actions, as the sheet names them.
inline constexpr int kLineActionRead = 1244;
inline constexpr int kLineActionWrite = 1245;
inline constexpr int kLineActionFind = 1246;

// The commissioning sheet.
inline constexpr int kSheetTitle = 1212;
inline constexpr int kSheetPageNumber = 1213;
inline constexpr int kSheetConfiguration = 1214;
inline constexpr int kSheetName = 1215;
inline constexpr int kSheetProduced = 1216;
inline constexpr int kSheetProgram = 1217;
inline constexpr int kSheetParameters = 1218;
inline constexpr int kSheetChannels = 1219;
inline constexpr int kSheetRegister = 1220;
inline constexpr int kSheetImage = 1221;
inline constexpr int kSheetHash = 1222;
inline constexpr int kSheetUpdates = 1223;
inline constexpr int kSheetNoUpdates = 1224;
inline constexpr int kSheetButton = 1225;
inline constexpr int kSheetButtonHint = 1226;
inline constexpr int kSheetFilter = 1227;
inline constexpr int kSheetTime = 1228;
inline constexpr int kSheetOption = 1229;
inline constexpr int kSheetOutcome = 1260;
inline constexpr int kSheetLogUnreadable = 1261;
inline constexpr int kSheetWritten = 1262;
inline constexpr int kSheetWrongSuffix = 1263;
inline constexpr int kSheetBeyondCount = 1264;
inline constexpr int kSheetUpdateRefuses = 1265;
inline constexpr int kSheetNotOpened = 1266;
inline constexpr int kMsgImageEditorsRefuse = 1267;
// The sheet's last test of the line that got an answer.
inline constexpr int kSheetLineTest = 1198;
inline constexpr int kSheetNoLineTest = 1199;
inline constexpr int kSheetPort = 1241;
inline constexpr int kSheetSettings = 1242;
inline constexpr int kSheetAction = 1243;
inline constexpr int kSheetLineLogUnreadable = 1247;
// The commissioning sheet as a hand-over: who signs it, and the log's
// outcomes in the sheet's language.
inline constexpr int kSheetCustomer = 1390;
inline constexpr int kSheetEngineer = 1391;
inline constexpr int kSheetSerialNumber = 1392;
inline constexpr int kSheetSignature = 1393;
inline constexpr int kSheetDate = 1394;
inline constexpr int kSheetTimesLocal = 1395;
inline constexpr int kSheetUpdated = 1396;
inline constexpr int kSheetUpdaterFailed = 1397;
inline constexpr int kSheetUpdaterRunning = 1398;
inline constexpr int kSheetNotUpdated = 1399;
// Where a unit of the site stands, one word each, for every view of the site.
inline constexpr int kUnitRefused = 1300;
inline constexpr int kUnitNeverSent = 1301;
inline constexpr int kUnitUpToDate = 1302;
inline constexpr int kUnitChanged = 1303;
inline constexpr int kUnitNotConfiguration = 1304;
inline constexpr int kUnitRecordUnreadable = 1305;
// The site window: every configuration of PROJECTS, probed and updated in one pass.
inline constexpr int kSiteButton = 1284;
inline constexpr int kSiteButtonHint = 1285;
inline constexpr int kSiteProbeAll = 1286;
inline constexpr int kSiteSelectChanged = 1287;
inline constexpr int kSiteSelectFailed = 1288;
inline constexpr int kSiteRetryFailed = 1289;
inline constexpr int kSiteUpdateSelected = 1290;
inline constexpr int kSiteReportButton = 1291;
inline constexpr int kSiteStop = 1292;
inline constexpr int kSiteOpen = 1293;
inline constexpr int kSiteClose = 1294;
inline constexpr int kSiteFilter = 1295;
inline constexpr int kSiteFilterAll = 1296;
inline constexpr int kSiteSearch = 1297;
inline constexpr int kSiteChanges = 1298;
inline constexpr int kSiteReachable = 1299;
inline constexpr int kSitePass = 1306;
inline constexpr int kSiteAnswers = 1307;
inline constexpr int kSiteSilent = 1308;
inline constexpr int kSiteProbing = 1309;
inline constexpr int kSiteCannotProbe = 1324;
inline constexpr int kSiteWaiting = 1325;
inline constexpr int kSiteStepImage = 1326;
inline constexpr int kSiteStepProbing = 1327;
inline constexpr int kSiteStepAnswered = 1328;
inline constexpr int kSiteStepDescriptor = 1329;
inline constexpr int kSiteStepUpdater = 1330;
inline constexpr int kSiteUpdated = 1331;
inline constexpr int kSiteStillRunning = 1332;
inline constexpr int kSiteNotFound = 1333;
inline constexpr int kSiteFailed = 1334;
inline constexpr int kSiteCancelled = 1335;
inline constexpr int kSiteRefusedVerdict = 1336;
inline constexpr int kSiteNotStarted = 1337;
inline constexpr int kSitePassEnded = 1338;
inline constexpr int kSiteProbeEnded = 1339;
inline constexpr int kSiteConfirmPass = 1340;
inline constexpr int kSiteNothingSelected = 1341;
inline constexpr int kSiteMovesTip = 1342;
inline constexpr int kSiteTypedTip = 1343;
inline constexpr int kSiteEditableTip = 1344;
inline constexpr int kSiteShownCount = 1345;
inline constexpr int kSiteSort = 1346;
inline constexpr int kSiteUnits = 1347;
// The site report: every unit of a site on one sheet.
inline constexpr int kSiteReportTitle = 1310;
inline constexpr int kSiteReportSite = 1311;
inline constexpr int kSiteReportFolder = 1312;
inline constexpr int kSiteReportUnits = 1313;
inline constexpr int kSiteReportAddressNow = 1314;
inline constexpr int kSiteReportConfiguredAddress = 1315;
inline constexpr int kSiteReportHashStart = 1316;
inline constexpr int kSiteReportState = 1317;
inline constexpr int kSiteReportLastAttempt = 1318;
inline constexpr int kSiteReportChanges = 1319;
inline constexpr int kSiteReportNotes = 1320;
inline constexpr int kSiteReportNoUnits = 1321;
inline constexpr int kSiteReportNoAttempt = 1322;
inline constexpr int kSiteReportRemarks = 1323;
// The line test: a configuration's Modbus line read, written and looked for.
inline constexpr int kLineTitle = 700;
inline constexpr int kLineButton = 701;
inline constexpr int kLineButtonHint = 702;
inline constexpr int kLinePort = 703;
inline constexpr int kLineBaud = 704;
inline constexpr int kLineParity = 705;
inline constexpr int kLineStopBits = 706;
inline constexpr int kLineSlave = 707;
inline constexpr int kLineReset = 708;
inline constexpr int kLineResetHint = 709;
inline constexpr int kLineParityNone = 710;
inline constexpr int kLineParityOdd = 711;
inline constexpr int kLineParityEven = 712;
inline constexpr int kLineSourceSent = 713;
inline constexpr int kLineSourceCompiled = 714;
inline constexpr int kLineConfigured = 715; // %1 the interface, %2 the line and slave, %3 whence
inline constexpr int kLineShared = 716;
inline constexpr int kLineRegisters = 717;
inline constexpr int kLineValueColumn = 718;
inline constexpr int kLineInputRegisters = 719;
inline constexpr int kLineEverySecond = 720;
inline constexpr int kLineRead = 721;
inline constexpr int kLineReadHint = 722;
inline constexpr int kLineWrite = 723;
inline constexpr int kLineWriteHint = 724;
inline constexpr int kLineWriteValue = 725;
inline constexpr int kLineFind = 726;
inline constexpr int kLineFindHint = 727;
inline constexpr int kLineCancel = 728;
inline constexpr int kLineClose = 729;
inline constexpr int kLineCounts = 730; // %1 answers, %2 time-outs, %3 exceptions, %4 damaged
inline constexpr int kLineInputConverter = 731;
inline constexpr int kLineConfirmWrite = 732; // %1 the port
inline constexpr int kLineConfirmFind = 733;  // %1 the port
inline constexpr int kLineTrying = 734;       // %1 the line and slave, %2 tries, %3 of all
inline constexpr int kLineFound = 735;        // %1 the line and slave
inline constexpr int kLineNothingFound = 736;
inline constexpr int kLineCancelled = 737;
inline constexpr int kLineReadDone = 738; // %1 registers
inline constexpr int kLineWritten = 739;  // %1 what
inline constexpr int kLineNoPort = 740;
inline constexpr int kLineLogNotWritten = 741;
inline constexpr int kLineSelectFirst = 742;
inline constexpr int kLineReading = 743;
inline constexpr int kLineWriting = 744;
inline constexpr int kLineNoSettings = 745;      // %1 the configuration, %2 why
inline constexpr int kLineMnemonicsUnread = 746; // %1 why
inline constexpr int kLineThisTest = 747;
inline constexpr int kLineUseFound = 748;
inline constexpr int kLineSettingsShown = 749; // %1 "9600 8N1", %2 the slave address
// New configuration: made from a parameter image
inline constexpr int kBtnFromImage = 1250;
inline constexpr int kHintFromImage = 1251;
inline constexpr int kFromImagePickTitle = 1252;
inline constexpr int kImageFilter = 1253;
inline constexpr int kMsgImageSize = 1254;
inline constexpr int kMsgImageChecksum = 1255;
inline constexpr int kMsgImageNotExpressible = 1256;
inline constexpr int kMsgMnemonicsNotRecovered = 1257;
inline constexpr int kMsgImageUnreadable = 1258;
inline constexpr int kImageFixedByte = 1360; // where no field of the editor lies
// Open Configuration: a configuration to one zip and back
inline constexpr int kArchiveExportTitle = 1234;
inline constexpr int kArchiveImportTitle = 1235;
inline constexpr int kArchiveFilter = 1236;
inline constexpr int kArchiveNameHeading = 1237;
inline constexpr int kArchiveNameSource = 1238;
inline constexpr int kMsgArchiveNotExported = 1239;
inline constexpr int kMsgArchiveNotImported = 1240;
} // namespace text_id

} // namespace lw
