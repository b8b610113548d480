/*
 * Hands the ten test classes of the register tests to EQ_TEST_MAIN.
 */
#include "testmain.h"
#include "tst_concurrentedits.h"
#include "tst_detaileditors.h"
#include "tst_equipmenteditor.h"
#include "tst_listsql.h"
#include "tst_mainwindow.h"
#include "tst_picker.h"
#include "tst_pictures.h"
#include "tst_search.h"
#include "tst_stores.h"
#include "tst_thumbnails.h"

EQ_TEST_MAIN(TstListSql, TstMainWindow, TstPicker, TstEquipmentEditor, TstDetailEditors,
             TstThumbnails, TstPictures, TstSearch, TstStores, TstConcurrentEdits)
