#include "widgets/grid/ListColumns.h"

namespace ListColumns {

const GridColumns &customers()
{
    static const GridColumns columns = {
        {QStringLiteral("کد مشتری"), QStringLiteral("CUST_ID"), 80},
        {QStringLiteral("نام مشتری"), QStringLiteral("CUST_Name"), 180},
        {QStringLiteral("شماره ثبت"), QStringLiteral("CUST_Reg_Code"), 100},
        {QStringLiteral("کد اقتصادی"), QStringLiteral("CUST_ECO_Code"), 100},
        {QStringLiteral("کد/شناسه ملی"), QStringLiteral("CUST_MeliCode"), 100},
        {QStringLiteral("تلفن تماس"), QStringLiteral("CUST_Phone1"), 100},
        {QStringLiteral("تلفن ثابت"), QStringLiteral("CUST_Phone2"), 100},
        {QStringLiteral("دورنگار"), QStringLiteral("CUST_FAX"), 100},
        {QStringLiteral("آدرس ایمیل"), QStringLiteral("CUST_Mail"), 150},
        {QStringLiteral("استان"), QStringLiteral("CUST_State"), 100},
        {QStringLiteral("شهر"), QStringLiteral("CUST_City"), 100},
        {QStringLiteral("کد پستی"), QStringLiteral("CUST_ZIP"), 90},
        {QStringLiteral("آدرس"), QStringLiteral("CUST_Address"), 250},
        {QStringLiteral("آدرس سایت"), QStringLiteral("CUST_URL"), 150},
        {QStringLiteral("توضیحات"), QStringLiteral("CUST_Comment"), 200},
        {QStringLiteral("کاربر"), QStringLiteral("CUST_Author"), 0},
        {QStringLiteral("نوع خریدار"), QStringLiteral("CUST_BuyerKind"), 0}, // its name shows in the entry panel
    };
    return columns;
}

const GridColumns &articles()
{
    static const GridColumns columns = {
        {QStringLiteral("کد کالا"), QStringLiteral("ARTC_Code"), 80},
        {QStringLiteral("نام کالا"), QStringLiteral("ARTC_Name"), 200},
        {QStringLiteral("مورد مصرف"), QStringLiteral("ARTC_Consumable"), 200},
        {QStringLiteral("مشخصات فنی"), QStringLiteral("ARTC_Specifications"), 200},
        {QStringLiteral("مقیاس"), QStringLiteral("ARTC_Scale"), 80},
        {QStringLiteral("قیمت محصول"), QStringLiteral("ARTC_Price"), 100, GridColumn::Money},
        {QStringLiteral("شناسه کالا/خدمت"), QStringLiteral("ARTC_TaxServiceID"), 130},
        {QStringLiteral("کد واحد"), QStringLiteral("ARTC_TaxUnit"), 70},
    };
    return columns;
}

const GridColumns &costGroups()
{
    static const GridColumns columns = {
        {QStringLiteral("کد گروه هزینه ها"), QStringLiteral("CSTG_ID"), 125},
        {QStringLiteral("نام گروه هزینه ها"), QStringLiteral("CSTG_Description"), 200},
    };
    return columns;
}

const GridColumns &costs()
{
    static const GridColumns columns = {
        {QStringLiteral("کد هزینه"), QStringLiteral("COST_ID"), 125},
        {QStringLiteral("نام هزینه"), QStringLiteral("COST_Name"), 200},
        {QStringLiteral("کد گروه هزینه ها"), QStringLiteral("COST_CSTG_ID"), 0},
        {QStringLiteral("نام گروه هزینه ها"), QStringLiteral("CSTG_Description"), 200},
    };
    return columns;
}

const GridColumns &orders()
{
    static const GridColumns columns = {
        {QStringLiteral("شماره حواله"), QStringLiteral("ORD_IND"), 70},
        {QStringLiteral("تاریخ حواله"), QStringLiteral("ORD_Date"), 80},
        {QStringLiteral("ساعت حواله"), QStringLiteral("ORD_Time"), 70},
        {QStringLiteral("نام خودرو"), QStringLiteral("ORD_Car_Name"), 100},
        {QStringLiteral("نوع خودرو "), QStringLiteral("ORD_Car_Type"), 100},
        {QStringLiteral("شماره ماشین"), QStringLiteral("Plate"), 100},
        {QStringLiteral("نام راننده"), QStringLiteral("ORD_Driver_Name"), 150},
        {QStringLiteral("نام کالا"), QStringLiteral("ARTC_Name"), 150},
        {QStringLiteral("وزن خالی"), QStringLiteral("ORD_NetWeight"), 80, GridColumn::Money},
        {QStringLiteral("وزن پر"), QStringLiteral("ORD_FullWeight"), 80, GridColumn::Money},
        totalled({QStringLiteral("وزن کل"), QStringLiteral("LoadWeight"), 80, GridColumn::Money}),
        {QStringLiteral("نام مشتری"), QStringLiteral("CUST_Name"), 150},
        {QStringLiteral("فاکتور شد"), QStringLiteral("ORD_Invoiced"), 0},
        {QStringLiteral("شماره فاکتور"), QStringLiteral("ORD_Invoiced_No"), 0},
        {QStringLiteral("وزن دستی"), QStringLiteral("TypedWeights"), 90},
    };
    return columns;
}

const GridColumns &customerInvoices()
{
    static const GridColumns columns = {
        {QStringLiteral("شماره فاکتور"), QStringLiteral("ILST_Index"), 125},
        {QStringLiteral("تاریخ"), QStringLiteral("ILST_Date"), 125},
        {QStringLiteral("نام مشتری"), QStringLiteral("CUST_Name"), 125},
        {QStringLiteral("کد اقتصادی"), QStringLiteral("CUST_ECO_Code"), 150},
        {QStringLiteral("شناسه ملی"), QStringLiteral("CUST_MeliCode"), 125},
        {QStringLiteral("تلفن/فاکس"), QStringLiteral("Phones"), 125},
        totalled({QStringLiteral("مبلغ کل"), QStringLiteral("ILST_TotalPrice"), 125, GridColumn::Money}),
        {QStringLiteral("شماره مشتری"), QStringLiteral("ILST_CUST_Code"), 0},
    };
    return columns;
}

const GridColumns &costDocuments()
{
    static const GridColumns columns = {
        {QStringLiteral("شماره سند"), QStringLiteral("DOC_No"), 80},
        {QStringLiteral("تاریخ"), QStringLiteral("DOC_Date"), 80},
        {QStringLiteral("ردیف"), QStringLiteral("DOC_ID"), 60},
        {QStringLiteral("کد گروه هزینه ها"), QStringLiteral("DOC_CSTG_ID"), 100},
        {QStringLiteral("نام گروه هزینه ها"), QStringLiteral("CSTG_Description"), 200},
        {QStringLiteral("کد هزینه"), QStringLiteral("DOC_COST_ID"), 100},
        {QStringLiteral("نام هزینه"), QStringLiteral("COST_Name"), 200},
        {QStringLiteral("شرح"), QStringLiteral("DOC_Description"), 250},
        totalled({QStringLiteral("مبلغ"), QStringLiteral("DOC_Price"), 100, GridColumn::Money}),
    };
    return columns;
}

} // namespace ListColumns
