/*
 * Fixes the sheet and key strings at compile time and pairs them in kAll, which lists the texts
 * the sheets have to supply. A key alone does not identify a text: five keys are listed under more
 * than one sheet, so a lookup needs the key and the sheet together. Adding a text takes two edits,
 * a constant and one kAll entry for each sheet that words it; a constant missing from kAll still
 * compiles. The strings themselves are what is looked up, so a changed value has to change in the
 * sheets as well.
 */
#pragma once
// The sheets of the companion panels and the keys the panels look up in them (through
// OrvexLanguage::Get or an OrvexLocalize on a label). The shipped sheets must hold every one
// of these in every language; the service's message keys are in ServiceMessageKeys.

#include <array>
#include <string_view>

namespace Orvex::Framework::Localization {

// Only static constexpr members, so the class serves as a named scope and needs no instance. The
// views point at string literals and stay valid for the whole run; assigning one to
// OrvexLocalize::key or sheet, which are std::string, copies its text.
class PanelSheetKeys {
public:
    // Twelve kAll entries use this sheet, among them the four of the active-session panel.
    static constexpr std::string_view kLoginSheet = "LOGIN_PANEL";
    // Twenty-two kAll entries use this sheet; the terms and privacy texts are among them.
    static constexpr std::string_view kRegisterSheet = "REGISTER_PANEL";
    // Twenty kAll entries use this sheet, which serves all steps of the recovery, from finding the
    // user to saving the new password.
    static constexpr std::string_view kPasswordResetSheet = "PASSWORD_RESET_PANEL";

    // Keys found in more than one sheet (each sheet words them for its own panel).
    static constexpr std::string_view kUserNamePlaceholder = "USER_NAME_PLACEHOLDER";
    // Login: go to registration; registration: send the form.
    static constexpr std::string_view kRegisterButton = "REGISTER_BUTTON";
    // Listed for the login and registration sheets only; the recovery sheet has
    // kNewPasswordPlaceholder instead.
    static constexpr std::string_view kPasswordPlaceholder = "PASSWORD_PLACEHOLDER";
    // Listed for the registration and recovery sheets, not for the login sheet.
    static constexpr std::string_view kCloseButton = "CLOSE_BUTTON";
    // Listed for all three sheets, so a new value here means a change in each of them.
    static constexpr std::string_view kErrorNoInternet = "ERROR_NO_INTERNET";

    // Login and active-session panels.
    static constexpr std::string_view kLoginTitle = "LOGIN_TITLE";
    static constexpr std::string_view kLoginButton = "LOGIN_BUTTON";
    static constexpr std::string_view kForgotPasswordButton = "FORGOT_PASSWORD_BUTTON";
    // The spelling with one G is part of the key's value too, so constant and sheets have to keep
    // the same form.
    static constexpr std::string_view kLogingInPopupMessage = "LOGING_IN_POPUP_MESSAGE";
    // This key and the next three are listed under kLoginSheet, as the active-session panel has no
    // sheet of its own.
    static constexpr std::string_view kActiveSessionTitle = "ACTIVE_SESSION_TITLE";
    static constexpr std::string_view kActiveSessionQuestion = "ACTIVE_SESSION_QUESTION";
    static constexpr std::string_view kConfirmUserButton = "CONFIRM_USER_BUTTON";
    static constexpr std::string_view kDenyUserButton = "DENY_USER_BUTTON";

    // Registration panel and the terms and privacy panel opened from it.
    static constexpr std::string_view kRegisterTitle = "REGISTER_TITLE";
    // The label of `languajePanel`: the registration panel reads its exact text ("Contraseña",
    // "Mot de passe", "Senha", anything else for English) to choose the security questions.
    static constexpr std::string_view kPasswordLabel = "PASSWORD_LABEL";
    // Separate from kConfirmNewPasswordPlaceholder of the recovery sheet, so the two panels can
    // word the field differently without sharing a key.
    static constexpr std::string_view kConfirmPasswordPlaceholder = "CONFIRM_PASSWORD_PLACEHOLDER";
    // Registration's own caption; the recovery sheet words its question under
    // kMethod1QuestionCaption.
    static constexpr std::string_view kSecurityQuestionCaption = "SECURITY_QUESTION_CAPTION";
    static constexpr std::string_view kSecurityAnswerPlaceholder = "SECURITY_ANSWER_PLACEHOLDER";
    static constexpr std::string_view kAgePlaceholder = "AGE_PLACEHOLDER";
    static constexpr std::string_view kPrivacyAcceptLabel = "PRIVACY_ACCEPT_LABEL";
    static constexpr std::string_view kPrivacyLinkButton = "PRIVACY_LINK_BUTTON";
    // This error and the three age errors below belong to the registration sheet alone, unlike
    // kErrorNoInternet.
    static constexpr std::string_view kErrorSameNamePassword = "ERROR_SAME_NAME_PASSWORD";
    // Age has three error keys, this one and the next two, so each kind of rejected input can have
    // its own wording.
    static constexpr std::string_view kErrorValidIntAge = "ERROR_VALID_INT_AGE";
    static constexpr std::string_view kErrorLengthAge = "ERROR_LENGTH_AGE";
    static constexpr std::string_view kErrorRangeAge = "ERROR_RANGE_AGE";
    // From here to kFullPrivacyButton the keys belong to the terms and privacy panel but are
    // looked up in kRegisterSheet.
    static constexpr std::string_view kTermsTitle = "TERMS_TITLE";
    static constexpr std::string_view kTermsTab = "TERMS_TAB";
    static constexpr std::string_view kPrivacyTab = "PRIVACY_TAB";
    static constexpr std::string_view kFullTermsButton = "FULL_TERMS_BUTTON";
    static constexpr std::string_view kFullPrivacyButton = "FULL_PRIVACY_BUTTON";

    // Password recovery: find the user, method 1, method 2, new password.
    static constexpr std::string_view kPasswordResetTitle = "PASSWORD_RESET_TITLE";
    static constexpr std::string_view kFindUserMessage = "FIND_USER_MESSAGE";
    static constexpr std::string_view kFindUserButton = "FIND_USER_BUTTON";
    // One of three popup messages of the recovery sheet; the others are kPopupMessageVerifying and
    // kPopupMessageSendingNewPassword.
    static constexpr std::string_view kPopupMessageFindUser = "POPUP_MESSAGE_FIND_USER";
    static constexpr std::string_view kMethod1Title = "METHOD1_TITLE";
    static constexpr std::string_view kMethod1QuestionCaption = "METHOD1_QUESTION_CAPTION";
    static constexpr std::string_view kMethod1AnswerCaption = "METHOD1_ANSWER_CAPTION";
    // Method 2 has a title and an answer caption but, unlike method 1, no key for a question
    // caption.
    static constexpr std::string_view kMethod2Title = "METHOD2_TITLE";
    static constexpr std::string_view kMethod2AnswerCaption = "METHOD2_ANSWER_CAPTION";
    // Has a single entry in kAll, so every recovery step that uses it shows the same wording.
    static constexpr std::string_view kContinueButton = "CONTINUE_BUTTON";
    static constexpr std::string_view kPopupMessageVerifying = "POPUP_MESSAGE_VERIFYING";
    static constexpr std::string_view kNewPasswordTitle = "NEW_PASSWORD_TITLE";
    static constexpr std::string_view kNewPasswordPlaceholder = "NEW_PASSWORD_PLACEHOLDER";
    static constexpr std::string_view kConfirmNewPasswordPlaceholder = "CONFIRM_NEW_PASSWORD_PLACEHOLDER";
    static constexpr std::string_view kSavePasswordButton = "SAVE_PASSWORD_BUTTON";
    static constexpr std::string_view kPopupMessageSendingNewPassword = "POPUP_MESSAGE_SENDING_NEW_PASSWORD";
    // Shown when the service offers a recovery method without its questions.
    static constexpr std::string_view kError806 = "ERROR_806";

    // A text's full address. Both members have the same type, so an entry written as sheet first
    // and key second would still compile; keep the key first. std::to_array counts the entries of
    // kAll, so adding one needs no size to be updated.
    struct Entry {
        // Not unique within kAll: kUserNamePlaceholder occurs three times, once for each sheet.
        // Compare key and sheet together when searching.
        std::string_view key;
        // Each entry names one of the three sheets above, so none relies on the default sheet that
        // an empty OrvexLocalize::sheet selects.
        std::string_view sheet;
    };

    // Every key a panel uses, with its sheet.
    static constexpr auto kAll = std::to_array<Entry>({
        {kLoginTitle, kLoginSheet},
        {kUserNamePlaceholder, kLoginSheet},
        {kPasswordPlaceholder, kLoginSheet},
        {kLoginButton, kLoginSheet},
        {kRegisterButton, kLoginSheet},
        {kForgotPasswordButton, kLoginSheet},
        {kLogingInPopupMessage, kLoginSheet},
        {kErrorNoInternet, kLoginSheet},
        {kActiveSessionTitle, kLoginSheet},
        {kActiveSessionQuestion, kLoginSheet},
        {kConfirmUserButton, kLoginSheet},
        {kDenyUserButton, kLoginSheet},

        {kRegisterTitle, kRegisterSheet},
        {kUserNamePlaceholder, kRegisterSheet},
        {kPasswordLabel, kRegisterSheet},
        {kPasswordPlaceholder, kRegisterSheet},
        {kConfirmPasswordPlaceholder, kRegisterSheet},
        {kSecurityQuestionCaption, kRegisterSheet},
        {kSecurityAnswerPlaceholder, kRegisterSheet},
        {kAgePlaceholder, kRegisterSheet},
        {kPrivacyAcceptLabel, kRegisterSheet},
        {kPrivacyLinkButton, kRegisterSheet},
        {kRegisterButton, kRegisterSheet},
        {kCloseButton, kRegisterSheet},
        {kErrorSameNamePassword, kRegisterSheet},
        {kErrorValidIntAge, kRegisterSheet},
        {kErrorLengthAge, kRegisterSheet},
        {kErrorRangeAge, kRegisterSheet},
        {kErrorNoInternet, kRegisterSheet},
        {kTermsTitle, kRegisterSheet},
        {kTermsTab, kRegisterSheet},
        {kPrivacyTab, kRegisterSheet},
        {kFullTermsButton, kRegisterSheet},
        {kFullPrivacyButton, kRegisterSheet},

        {kPasswordResetTitle, kPasswordResetSheet},
        {kFindUserMessage, kPasswordResetSheet},
        {kUserNamePlaceholder, kPasswordResetSheet},
        {kFindUserButton, kPasswordResetSheet},
        {kCloseButton, kPasswordResetSheet},
        {kPopupMessageFindUser, kPasswordResetSheet},
        {kMethod1Title, kPasswordResetSheet},
        {kMethod1QuestionCaption, kPasswordResetSheet},
        {kMethod1AnswerCaption, kPasswordResetSheet},
        {kMethod2Title, kPasswordResetSheet},
        {kMethod2AnswerCaption, kPasswordResetSheet},
        {kContinueButton, kPasswordResetSheet},
        {kPopupMessageVerifying, kPasswordResetSheet},
        {kNewPasswordTitle, kPasswordResetSheet},
        {kNewPasswordPlaceholder, kPasswordResetSheet},
        {kConfirmNewPasswordPlaceholder, kPasswordResetSheet},
        {kSavePasswordButton, kPasswordResetSheet},
        {kPopupMessageSendingNewPassword, kPasswordResetSheet},
        {kError806, kPasswordResetSheet},
        {kErrorNoInternet, kPasswordResetSheet},
    });
};

}  // namespace Orvex::Framework::Localization
