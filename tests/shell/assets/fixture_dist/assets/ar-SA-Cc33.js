export default { locale: "ar-SA" };
